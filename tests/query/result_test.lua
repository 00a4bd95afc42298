-- DISTINCT, ORDER BY, OFFSET and LIMIT; CONSTRUCT and DESCRIBE; and how results are printed.

local q = require "queries"

q.load [[
  :a :n 1 ; :t "1" ; :odd true .  :b :n 10 ; :t "10" ; :odd false .  :c :n 2 ; :t "2" ; :odd false .
  :mixed :v "NaN"^^xsd:double, 10.5, 9.5, 3, 2e1, "x"@en, "x", :iri, _:j, true, false .
  :dates :v "2001-01-01T00:00:00Z"^^xsd:dateTime, "1901-01-01T00:00:00Z"^^xsd:dateTime .
]]

q.cases {
  {"DISTINCT", "SELECT DISTINCT ?o ?none { ?s :odd ?o }", "false - | true -"},
  {"REDUCED", "SELECT REDUCED ?o { ?s :odd ?o }", "false | true"},
  {"numbers", "SELECT ?n { ?s :n ?n } ORDER BY DESC(?n)", "10 | 2 | 1"},
  {"strings", "SELECT ?t { ?s :t ?t } ORDER BY DESC(?t)", '"2" | "10" | "1"'},
  {"dates", "SELECT ?v { :dates :v ?v } ORDER BY ASC(?v)",
   "1901-01-01T00:00:00Z | 2001-01-01T00:00:00Z"},
  {"all kinds of term", "SELECT ?v { :mixed :v ?v } ORDER BY ?v",
   'iri | _:j | false | true | 3 | "9.5"^^decimal | "10.5"^^decimal | 20d | NaN | "x" | "x"@en'},
  {"two keys", "SELECT * { ?s :odd ?o } ORDER BY ?o DESC(?s)", "c false | b false | a true"},
  {"unbound is the empty string",
   "SELECT ?v { { :a :t ?v } UNION { :a :n ?v } UNION {} } ORDER BY ?v", '1 | - | "1"'},
  {"an arithmetic key", "SELECT ?s ?n { ?s :n ?n } ORDER BY ((?n - 3) * (?n - 3))", "c 2 | a 1 | b 10"},
  {"a call as a key", "SELECT ?n { ?s :n ?n } ORDER BY str(?n)", "1 | 10 | 2"},
  {"a test as a key", "SELECT ?n { ?s :n ?n } ORDER BY (?n = 2 || !bound(?n)) ?n", "1 | 10 | 2"},
  {"a key that fails comes first", "SELECT ?n { ?s :n ?n } ORDER BY (1 / (?n - 2))", "2 | 1 | 10"},
  {"also before resources", "SELECT ?v { { :a :n ?v } UNION { ?v :n 2 } } ORDER BY datatype(?v)", "c | 1"},
  {"DISTINCT and sorted", "SELECT DISTINCT ?o { ?s :odd ?o } ORDER BY DESC(?o)", "true | false"},
  {"nothing to sort", "SELECT ?x {} ORDER BY ?x", ""},
}

cases({
  {"a window on rows", "SELECT ?s ?o { ?s ?p ?o }"},
  {"a window on distinct rows", "SELECT DISTINCT ?o { ?s ?p ?o }"},
  {"a window on sorted rows with ties", "SELECT ?s ?o { ?s ?p ?o } ORDER BY DESC(?s)"},
  {"a window on rows sorted by two keys", "SELECT ?p ?o { ?s ?p ?o } ORDER BY isBlank(?o) DESC(?o)"},
  {"a window on triples", "CONSTRUCT { ?s :p ?o } { ?s ?p ?o }"},
}, function(query)
  local all = q.rows(query)
  for modifiers, range in pairs {
    ["LIMIT 0"] = {1, 0}, ["OFFSET 1 LIMIT 0"] = {1, 0}, ["LIMIT 4"] = {1, 4},
    ["LIMIT 3 OFFSET 2"] = {3, 5}, ["OFFSET 5"] = {6, #all}, ["OFFSET " .. #all] = {1, 0},
    ["OFFSET 1 LIMIT 4294967297"] = {2, #all}, ["OFFSET 4294967296"] = {1, 0},
  } do
    expectEqual({modifiers, q.rows(query .. modifiers)}, {modifiers, {unpack(all, unpack(range))}})
  end
end)

test("ASK and an unsorted LIMIT end the search", function()
  local endless = "{" .. ("[] ?p [] . [] _:p [] . [] ?q [] . "):rep(20) .. "}"
  expectEqual(q.ask("ASK " .. endless), true)
  expectEqual(#q.rows("SELECT * " .. endless .. " LIMIT 2 OFFSET 1"), 2)
end)

q.cases {
  {"constants that the store does not hold", 'CONSTRUCT { :x :y :z, "new"@EN, "t"^^:type } { :a :n 1 }',
   'x y "new"@en | x y "t"^^type | x y z'},
  {"a blank node for each row", "CONSTRUCT { [] :of ?o ; :in _:x } { ?s :odd ?o }",
   "_:b1n1 in _:b1n3 | _:b1n1 of false | _:b2n1 in _:b2n3 | _:b2n1 of true"},
  {"a blank node that WHERE binds", "CONSTRUCT { _:s :is ?n } { _:s :n ?n, 2 }", "c is 2"},
  {"unbound and ill-placed terms",
   "CONSTRUCT { ?v :as :subject . :as ?v :predicate . :as _:b :fresh . :as :object ?none } " ..
   "{ :mixed :v ?v }", "_:j as subject | as iri predicate | iri as subject"},
  {"CONSTRUCT ignores its order", "CONSTRUCT { :a :n ?n } { :a :n ?n } ORDER BY ?nowhere", "a n 1"},
}

local function print(query, format) return printed(rdf.sparql, q.prefixed(query), "print", {format = format}) end

cases({
  {"CONSTRUCT as a document", [[CONSTRUCT { ?s :new [ :text "a\"<"@en, "t"^^:type, 3000000001 ] } { ?s :n 1, ?n }]],
   [[:a :new [ :text "a\"<"@en, "t"^^:type, 3000000001 ] .]]},
  {"an empty document", "CONSTRUCT { ?s :p ?none } { ?s :n ?n }", ""},
  {"DESCRIBE of IRIs", "DESCRIBE :a :a :iri :nothing", ':a :n 1 ; :t "1" ; :odd true .'},
  {"DESCRIBE of solutions", "DESCRIBE * { ?s :odd false ; :n ?n }",
   ':b :n 10 ; :t "10" ; :odd false . :c :n 2 ; :t "2" ; :odd false .'},
}, function(query, expected)
  q.load(expected, "expected")
  for format, extension in pairs {turtle = "ttl", xml = "rdf"} do
    rdf.graph.import {uri = "actual", file = scratch("result." .. extension, print(query, format)),
                      format = format}
    assert(rdf.graph.equal("actual", "expected"), print(query, format))
  end
end)

test("a fresh blank node is never a stored one", function()
  q.load("_:b1n1 :p _:bb1n1 .", "again")
  expectEqual(q.result "CONSTRUCT { [] ?p ?s, ?o } FROM :again { ?s ?p ?o }",
              "_:bbb1n1 p _:b1n1 | _:bbb1n1 p _:bb1n1")
end)

local function listing(query) return (print(query):gsub("http://test/", ""):gsub(q.xsd, "#")) end

test("the plain listing", function()
  q.load([[_:b :p 1, 2.50, "2001-01-01T00:00:00Z"^^xsd:dateTime, "a\"b"@en, "t"^^:type .]], "list")
  expectEqual(listing "SELECT ?s ?o ?none FROM :list { ?s :p 1, ?o FILTER (?o = 1) }",
              '_:b "1"^^<#integer> <> \n')
  expectEqual(listing "SELECT ?s ?o ?none FROM :list { ?s :p ?o } ORDER BY ?o", [[
<b> 1^^xsd:integer "" 
<b> 2.5^^xsd:decimal "" 
<b> 2001-01-01T00:00:00Z^^xsd:dateTime "" 
<b> "a"b"@en "" 
<b> "t"^^<type> "" 
]])
  expectEqual(listing [[CONSTRUCT { ?s :p ?o, 1, "2.50"^^xsd:decimal, "t"^^:type .
                                    [] :q "new"@en, "0.1"^^xsd:decimal }
                        FROM :list { ?s :p ?o FILTER (?o = 1) }]], [[
_:b  <p>  "1"^^<#integer>
_:b  <p>  1
_:b  <p>  2.50
_:b  <p>  "t"
_:bb1n3  <q>  "new"
_:bb1n3  <q>  0.1
]])
  expectEqual(listing "DESCRIBE :a LIMIT 1", '<a> <n> "1"^^<#integer> \n')
end)

test("doubles in the plain listing: ten digits, infinities and NaN", function()
  q.load([[:x :d 1e999, -1e999, "NaN"^^xsd:double, 1735516800.123e0 .]], "doubles")
  expectEqual(listing "SELECT ?d FROM :doubles { :x :d ?d } ORDER BY ?d",
              "-INF^^xsd:double \n1735516800^^xsd:double \nINF^^xsd:double \nNaN^^xsd:double \n")
  expectEqual(listing "SELECT ?d FROM :doubles { :x :d ?d FILTER (?d > 1) }",
              '"INF"^^<#double> \n"1735516800"^^<#double> \n')
  expectEqual(listing "CONSTRUCT { :x :is 1e999, ?d } FROM :doubles { :x :d ?d FILTER (?d > 0) }",
              '<x>  <is>  INF\n<x>  <is>  "INF"^^<#double>\n<x>  <is>  INF\n' ..
              '<x>  <is>  "1735516800"^^<#double>\n')
end)
