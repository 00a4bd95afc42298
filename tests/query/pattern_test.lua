-- Joins, OPTIONAL, UNION, GRAPH, the place of a FILTER, and the dataset.

local q = require "queries"

q.load [[
  :ann :age 30 ; :knows :bob, :cy ; :mail "a" ; :in :g1 .
  :bob :age 20 ; :knows :bob ; :phone "b" ; :in "g1" .
  :cy :age 40 ; :in :ann .
  :same :same :same .
]]
q.load(":ann :likes :tea . :all :likes :air .", "g1")
q.load(":bob :likes :jam . :all :likes :air .", "g2")

q.cases {
  {"by subject", "SELECT * { :cy ?p ?o }", "age 40 | in ann"},
  {"by subject and predicate", "SELECT * { :ann :knows ?o }", "bob | cy"},
  {"by predicate", "SELECT * { ?s :mail ?o }", 'ann "a"'},
  {"by predicate and object", "SELECT * { ?s :age 20 }", "bob"},
  {"by object", "SELECT * { ?s ?p :bob }", "ann knows | bob knows"},
  {"by object and subject", "SELECT * { :ann ?p 30 }", "age"},
  {"a value of another type", "SELECT * { ?s ?p 30.0 }", ""},
  {"subject and object the same", "SELECT ?x { ?x ?p ?x }", "bob | same"},
  {"subject and predicate the same", "SELECT ?x { ?x ?x ?o }", "same"},
  {"predicate and object the same", "SELECT ?x { ?s ?x ?x }", "same"},
  {"a literal is no subject", "SELECT * { :ann :mail ?m . ?m ?p ?o }", ""},
  {"an empty WHERE has no solution", "SELECT ?x { {} }", ""},
  {"a variable that nothing binds", "SELECT ?x ?s { ?s :age 20 }", "- bob"},

  {"OPTIONAL", "SELECT ?s ?k { ?s :age ?a OPTIONAL { ?s :knows ?k } }",
   "ann bob | ann cy | bob bob | cy -"},
  {"a variable of two OPTIONALs may still be unbound",
   "SELECT ?s ?c ?t { ?s :age ?a OPTIONAL { ?s :mail ?c } OPTIONAL { ?s :phone ?c } ?t :mail ?c }",
   'ann "a" ann | cy "a" ann'},
  {"a maybe-bound variable is free again after a match",
   "SELECT ?k ?x { OPTIONAL { :cy :knows ?x } :ann :knows ?k . ?k :age ?x }", "bob 20 | cy 40"},
  {"a plain group opens no scope", "SELECT ?s { ?s :age ?a { FILTER (?a < 25) } }", "bob"},

  {"what surrounds a UNION applies to all alternatives",
   "SELECT ?s ?c ?k { ?s :age ?a FILTER (?a < 35) { ?s :mail ?c } UNION { ?s :phone ?c } " ..
   "UNION { ?s :in :ann } ?s :knows ?k }", 'ann "a" bob | ann "a" cy | bob "b" bob'},
  {"an OPTIONAL that holds a UNION",
   "SELECT ?s ?c { ?s :age ?a OPTIONAL { { ?s :mail ?c } UNION { ?s :phone ?c } } }",
   'ann "a" | bob "b" | cy -'},
  {"a variable of one alternative", "SELECT ?s ?t { { ?s :mail ?m } UNION { ?t :phone ?m } ?s :in ?g }",
   "ann - | ann bob | bob bob | cy bob"},
  {"the last alternative leaves nothing behind",
   "SELECT ?k ?m ?p { :ann :knows ?k { :ann :mail ?m } UNION { :bob :phone ?p } }",
   'bob "a" - | bob - "b" | cy "a" - | cy - "b"'},

  {"a FILTER sees later patterns", "SELECT ?s { FILTER (?a > 35) ?s :age ?a }", "cy"},
  {"a FILTER sees a later OPTIONAL",
   "SELECT ?s { ?s :age ?a FILTER (!bound(?k)) OPTIONAL { ?s :knows ?k } }", "cy"},
  {"a FILTER stays in its OPTIONAL",
   "SELECT ?s ?k { ?s :age ?a OPTIONAL { FILTER (?b > ?a) ?s :knows ?k . ?k :age ?b } }",
   "ann cy | bob - | cy -"},

  {"FROM replaces the default graph", "SELECT ?s FROM :g1 FROM <g1> { ?s ?p ?o }", "all | ann"},
  {"a triple of two graphs is found twice", "SELECT ?s FROM :g1 FROM :g2 { ?s ?p :air }", "all | all"},
  {"but once when all its terms are known",
   "SELECT ?s FROM :g1 FROM :g2 { ?s ?p :tea . :all :likes :air }", "ann"},
  {"GRAPH reads any graph", "SELECT ?o { GRAPH :g2 { :bob :likes ?o } }", "jam"},
  {"with FROM NAMED only those", "SELECT ?o FROM NAMED :g1 { GRAPH :g2 { ?s ?p ?o } }", ""},
  {"an IRI of no graph", "SELECT ?o { GRAPH :nowhere { ?s ?p ?o } }", ""},
  {"a graph variable needs FROM NAMED", "SELECT ?g { GRAPH ?g { ?s ?p ?o } }", ""},
  {"or a binding", "SELECT ?s ?o { ?s :in ?g GRAPH ?g { :all ?p ?o } }", "ann air"},
  {"which may not be a literal",
   "SELECT ?s FROM NAMED :g1 FROM NAMED :g2 { ?s :in ?g GRAPH ?g { :all ?p ?o } }", "ann"},
  {"patterns after GRAPH match the outer graphs",
   "SELECT ?g ?a FROM NAMED :g1 FROM NAMED :g2 { GRAPH ?g { ?s :likes ?o } ?s :age ?a }",
   "g1 30 | g2 20"},
  {"the graph variable is free again",
   "SELECT ?k ?g FROM NAMED :g1 FROM NAMED :g2 { :ann :knows ?k GRAPH ?g { :all ?p ?o } }",
   "bob g1 | bob g2 | cy g1 | cy g2"},
  {"a GRAPH that holds a UNION",
   "SELECT ?s { GRAPH :g1 { { ?s ?p :tea } UNION { ?s ?p :air } UNION { ?s :age ?a } } }", "all | ann"},
}

cases({
  {"an unknown subject", ":nothing ?p ?x"},
  {"an unknown predicate", "?x :nothing ?o"},
  {"an unknown object", "?x ?p :nothing"},
  {"an unknown string", '?x ?p "nothing"'},
  {"an unknown datatype", '?x ?p "a"^^:nothing'},
}, function(pattern)
  expectEqual(q.ask("ASK { " .. pattern .. " }"), false)
  expectEqual(q.ask("ASK { OPTIONAL { :cy :knows ?x } " .. pattern .. " }"), false)
end)
