-- What FROM RULES derives, case by case.

local queries = require "queries"
local base = queries.store.base

local function loadRules(text, name)
  rdf.rules.create(name or "rules", ("@prefix : <%s> . "):format(base) .. text)
end

local function solutions(pattern)
  return queries.result("SELECT * FROM RULES <rules> {" .. pattern .. "}")
end

local function checkDerivation(rules, data, pattern, expected)
  loadRules(rules)
  queries.load(data)
  expectEqual(solutions(pattern), expected)
end

local edge = ":to(?a, ?b) :- :e(?a, ?b) . "
local right = edge .. ":to(?a, ?c) :- :e(?a, ?b), :to(?b, ?c) ."
local left = edge .. ":to(?a, ?c) :- :to(?a, ?b), :e(?b, ?c) ."
local lasso = ":a :e :b . :b :e :c . :c :e :b . "
local mirror = "{ ?a ?p ?b } => { ?b ?p ?a }"

cases({
  {"left recursion ends on a circle", left, lasso,
   "?x :to ?y", "a b | a c | b b | b c | c b | c c"},
  {"a stored triple that is also derived comes once", right, lasso .. ":a :to :c .",
   ":a :to ?y", "b | c"},
  {"a call made first as a tail call has its own answers", right, lasso .. ":a :e :d .",
   "{ :a :to ?x } UNION { :b :to ?y }", "- b | - c | b - | c - | d -"},
  {"a pattern that repeats a variable", right, lasso, "?x :to ?x", "b | c"},
  {"a body atom that repeats one", right .. "a(?x, :Loop) :- :to(?x, ?x) .", lasso,
   "?x a :Loop", "b | c"},
  {"a head that repeats one", ":same(?x, ?x) :- :e(?x, ?y) .", lasso,
   ":a :e ?x . ?y :same ?x", "b b"},
  {"a last atom that repeats the head's", right .. ":loop(?x, ?x) :- :to(?x, ?x) .", lasso,
   "?x :loop ?y", "b b | c c"},
  {"a head of variables, and a body atom of them", mirror, ":a :e :b .", ":b ?p ?o", "e a"},
  {"a pattern with no bound term reads what is stored", mirror, ":a :e :b .", "?s ?p ?o", "a e b"},
  {"a literal becomes no subject", mirror, ':a :e "x", 5, :b .', "?s :e :a", "b"},
  {"nor a predicate", "{ ?s :e ?o } => { ?s ?o :z }", ':a :e "x", :b .', "?s ?p :z", "a b"},
  {"a literal is the subject of nothing", ":end(?a, ?b) :- :e(?a, ?b), not :e(?b, ?c) .",
   ':a :e "x", 5, :a .', ":a :end ?o", '"x" | 5'},
  {"literals of one value and two types stay apart", ':five(?a, "yes") :- :e(?a, 5) .',
   ":a :e 5 . :b :e 5e0 .", '?s :five "yes"', "a"},
  {"the query does not bind a head variable that the body leaves free",
   ":any(?a, ?z) :- :e(?a, ?b) .",
   lasso, "{ ?s :any ?o } UNION { ?s :any :b }", ""},
  {"birds fly unless they are penguins",
   "a(?x, :Flier) :- a(?x, :Bird), not a(?x, :Penguin) . " ..
   "a(?x, :Penguin) :- a(?x, :Emperor) .",
   ":tweety a :Bird . :pingu a :Bird, :Penguin . :max a :Bird, :Emperor .",
   "?x a :Flier", "tweety"},
  {"a negated atom waits for the positive ones after it",
   ":one(?a, ?c) :- :e(?a, ?b), not :e(?c, ?a), :e(?b, ?c) .", lasso .. ":c :e :a .",
   "?x :one ?y", "b b | c c"},
  {"negation of a recursive call, inside another recursion",
   left .. ":safe(?a, ?b) :- :f(?a, ?b) . " ..
   ":safe(?a, ?c) :- :safe(?a, ?b), :f(?b, ?c), not :to(?c, ?c) .",
   lasso .. ":s :f :t . :t :f :a, :b . :a :f :u . :b :f :v .", ":s :safe ?x", "a | t | u"},
  {"negation of the same predicate, where no call meets itself",
   "a(?x, :Won) :- :e(?x, ?y), not a(?y, :Won) .", ":a :e :b . :b :e :c . :c :e :d .",
   "?x a :Won", "a | c"},
}, checkDerivation)

test("a call that depends on its own negation fails the query, and only that one", function()
  loadRules(right .. "a(?x, :Won) :- :e(?x, ?y), not a(?y, :Won) .")
  queries.load(lasso)
  expectError("rules are not stratified: <http://test/b> " ..
              "<http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://test/Won> " ..
              "depends on its own negation", solutions, ":b a :Won")
  expectEqual(solutions ":a :to ?x", "b | c")
end)

test("rule sets work together, on the active graphs together", function()
  loadRules(edge, "base")
  loadRules(":to(?a, ?c) :- :to(?a, ?b), :to(?b, ?c) .", "step")
  queries.load(":a :e :b .", "one")
  queries.load(":a :e :d . :b :e :c .", "two")
  expectEqual(queries.result [[
    SELECT ?g ?x FROM <one> FROM <two> FROM NAMED <one> FROM NAMED <two>
    FROM RULES <base> FROM RULES <step> FROM RULES <base>
    { { :a :to ?x } UNION { GRAPH ?g { :a :to ?x } } }]], "- b | - c | - d | one b | two d")
end)

test("the default rules", function()
  queries.load [[
    @prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
    :owns rdfs:domain :Person ; rdfs:range :Thing ; rdfs:subPropertyOf :has .
    :has rdfs:subPropertyOf :knows .
    :A rdfs:subClassOf :B . :B rdfs:subClassOf :C .
    :ann :owns :hat, "a secret" .]]
  local select = "PREFIX rdfs: <http://www.w3.org/2000/01/rdf-schema#> SELECT * FROM RULES <rdfs/> "
  expectEqual(queries.result(select .. "{ ?x a ?class }"), "ann Person | hat Thing")
  expectEqual(queries.result(select .. "{ :A rdfs:subClassOf ?c . :owns rdfs:subPropertyOf ?p }"),
              "B has | B knows | C has | C knows")
end)

test("only a pattern that a head can match is tabled", function()
  loadRules(right .. "{ ?x ?p :b } => { :a ?p 7 }")
  for pattern, tabled in pairs {["?x :to ?y"] = true, [":a :e ?y"] = true, ["?x :e 7"] = true,
                                [":b :e ?y"] = false, ["?x :e 8"] = false, ["?x ?p ?y"] = false} do
    local query = queries.prefixed("ASK FROM RULES <rules> {" .. pattern .. "}")
    local code = printed(rdf.sparql, query, "explain")
    expectEqual({pattern, code:find("DATALOG") ~= nil}, {pattern, tabled})
  end
end)
