-- SPARQL/Update, but for LOAD.

local q = require "queries"
local u = require "updates"

local abc, def = ":a :b :c .", ":d :e :f ."

-- Data
u.cases {
  {"an empty request", {abc}, "", {abc}},
  {"data goes into the default graph", {g = ""}, "INSERT DATA { :a :b :c, 1 ; a () . :a :b :c }",
   {":a :b :c, 1 ; a () .", g = ""}},
  {"INTO and FROM may be left out", {g = def, h = def, i = def},
   "INSERT DATA INTO :g <h> { :a :b :c } DELETE DATA :h FROM :i { :d :e :f }",
   {g = abc .. def, h = abc, i = ""}},
  {"deleting what is not there", {abc},
   'DELETE DATA { :a :b :new, "new", "c"^^:new, :a . :new :b :c . :a :new :c }', {abc}},
  {"templates without variables need no WHERE", {abc .. def},
   "MODIFY DELETE { :a :b :c . :d :e :f } INSERT { :d :e :f } INSERT { :a :b 1 } WHERE {} DELETE {}",
   {def .. ":a :b 1 ."}},
}

-- Literals are the readers' terms, on each way in and out.
local literals = [[ "1.50"^^xsd:decimal, "05"^^xsd:integer, 5000000000, "-6000000000"^^xsd:integer,
  1.5e0, "2"^^xsd:double, "true"^^xsd:boolean, false, "2001-02-03T04:05:06Z"^^xsd:dateTime, "",
  "x"^^:new, ""^^:new, "x"@EN-gb, "x"^^xsd:string, "q\"b\\\u00e9" ]]
local stored = abc .. ":s :p" .. literals .. "."
u.cases {
  {"literals as data", {abc}, "INSERT DATA { :s :p" .. literals .. "}", {stored}},
  {"literals in a template", {abc}, "INSERT { :s :p" .. literals .. "} { ?s ?p ?o }", {stored}},
  {"literals deleted as data", {stored}, "DELETE DATA { :s :p" .. literals .. "}", {abc}},
  {"literals deleted by a template", {stored}, "DELETE { ?s :p" .. literals .. "} { ?s :p 5 }", {abc}},
}

-- Templates
u.cases {
  {"WHERE reads the default graph, whatever the target", {abc, g = def},
   "INSERT INTO :g { ?o ?p ?s } WHERE { ?s ?p ?o } DELETE FROM :g { ?s ?p ?o } WHERE { ?s ?p ?o }",
   {abc, g = def .. ":c :b :a ."}},
  {"MODIFY of two graphs", {g = ":a :n 1 . :b :n 2 .", h = ":b :n 2 ."},
   "MODIFY GRAPH :g GRAPH :h DELETE { ?s :n ?n } INSERT { ?s :m ?n } { GRAPH :g { ?s :n ?n FILTER (?n > 1) } }",
   {g = ":a :n 1 . :b :m 2 .", h = ":b :m 2 ."}},
  {"the search does not see the insertions", {":a :p :b . :b :p :c . :c :p :d . :d :p :e ."},
   "INSERT { ?x :p ?z } WHERE { ?x :p ?y . ?y :p ?z }",
   {":a :p :b, :c . :b :p :c, :d . :c :p :d, :e . :d :p :e ."}},
  {"nor the deletions", {":a :p :b . :b :p :a ."},
   "DELETE { ?x :p ?y } WHERE { ?x :p ?y . ?y :p ?x }", {}},
  {"all deletions come before all insertions", {":a :p :b . :b :p :a, :c ."},
   "MODIFY DELETE { ?x :p ?y } INSERT { ?y :p ?x } WHERE { ?x :p ?y }", {":a :p :b . :b :p :a . :c :p :b ."}},
  {"an unbound term skips its triple only", {":a :n 1 ; :q :c . :b :n 2 ."},
   "INSERT { ?s :r ?x . ?x :r ?s . ?s ?x 0 . ?s a :T } WHERE { ?s :n ?n OPTIONAL { ?s :q ?x } }",
   {":a :n 1 ; :q :c ; :r :c ; :c 0 ; a :T . :c :r :a . :b :n 2 ; a :T ."}},
  {"and is no wildcard in a deletion", {":a :n 1 ; :r :c ."},
   "DELETE { ?s :r ?x . ?s :new ?n . ?s :n ?n } WHERE { ?s :n ?n OPTIONAL { ?s :q ?x } }", {":a :r :c ."}},
  {"an ill-placed term skips its triple only", {g = ':a :p "x", 1, [], :b .'},
   "INSERT { ?o :of :a . :a ?o 0 . :a :has ?o } WHERE { GRAPH :g { :a :p ?o } }",
   {':a :has "x", 1, _:n, :b ; :b 0 . :b :of :a . _:n :of :a .', g = ':a :p "x", 1, [], :b .'}},
  {"no solution, no change", {abc}, "MODIFY DELETE { :a :b :c } INSERT { :d :e :f } { :a :new ?o }", {abc}},
}

-- One operation after another
u.cases {
  {"a move", {a = abc, b = ""}, "INSERT INTO :b { ?s ?p ?o } WHERE { GRAPH :a { ?s ?p ?o } } DROP GRAPH :a",
   {b = abc}},
  {"later data is not searched", {abc}, "INSERT { ?s a :T } { ?s ?p ?o } INSERT DATA { :d :e :f }",
   {abc .. def .. ":a a :T ."}},
  {"terms that an earlier operation has made", {},
   [[INSERT DATA { :a :b "x"^^:t, :c } INSERT { ?s :new "y" } { ?s :b "x"^^:t }
     DELETE DATA { :a :b "x"^^:t } MODIFY DELETE { ?s :new "y" } INSERT { :d :e :f } { ?s :new "y" }]],
   {abc .. def}},
  {"variables start afresh", {abc}, "INSERT { ?s a :T } { ?s :b ?o } INSERT { ?s a :U } { ?o :b ?s }",
   {abc .. ":a a :T . :c a :U ."}},
  {"and are not counted together", {abc}, ("INSERT { ?s a :T } { ?s :b [] } "):rep(5000), {abc .. ":a a :T ."}},
  {"a graph that is dropped and made again", {":g a :Graph .", g = "_:n :p 1 ."},
   [[INSERT DATA :g { :a :b :c } INSERT { :first :has ?o } { ?g a :Graph GRAPH ?g { :a ?p ?o } }
     DROP GRAPH :g CREATE GRAPH :h INSERT DATA :h { :a :b 1 } CREATE GRAPH :g
     INSERT DATA :g { :d :e :f } INSERT { :second :has ?o } { ?g a :Graph GRAPH ?g { ?s ?p ?o } }]],
   {":g a :Graph . :first :has :c . :second :has :f .", g = def, h = ":a :b 1 ."}},
  {"CLEAR", {abc, g = abc, h = abc}, "CLEAR CLEAR GRAPH :g CLEAR GRAPH :none", {g = "", h = abc}},
  {"CLEAR between insertions", {}, "INSERT DATA { :a :b :c } CLEAR INSERT DATA { :d :e :f }", {def}},
  {"SILENT", {abc, g = abc}, "CREATE SILENT GRAPH :g DROP SILENT GRAPH :none DROP SILENT GRAPH <>",
   {abc, g = abc}},
}

-- Blank nodes
local nodes, everything = "_:x :p _:y . _:y :p _:x ; :q 1 .", "{ ?s ?p ?o }"
local function copy(from, into) return ("INSERT %s %s { GRAPH %s %s } "):format(into, everything, from, everything) end
u.cases {
  {"a graph's own nodes stay themselves", {nodes},
   "MODIFY DELETE { ?s :q ?n } INSERT { ?s :r _:o } WHERE { ?s :q ?n ; :p _:o }",
   {"_:x :p _:y . _:y :p _:x ; :r _:x ."}},
  {"carried nodes outlive their graph", {g = nodes, h = ""},
   copy(":g", "<> :h :h") .. "DROP GRAPH :g INSERT DATA { :a :b :c }", {nodes .. abc, h = nodes}},
  {"they do not merge by label", {"_:x :q 2 .", g = nodes}, copy(":g", ""), {nodes .. "_:z :q 2 .", g = nodes}},
  {"nor does a label delete another graph's node", {nodes, g = nodes},
   "DELETE { ?s ?p ?o } { GRAPH :g { ?s ?p ?o } }", {nodes, g = nodes}},
  {"the ids of cleared nodes come to mean others", {g = nodes, h = "_:x :r _:y ."},
   copy(":g", "") .. "CLEAR GRAPH :g " .. copy(":h", ":g") .. copy(":g", "") .. "DROP GRAPH :h CLEAR GRAPH :g",
   {nodes .. "_:v :r _:w .", g = ""}},
}

-- Errors; what came before them is undone.
local function refusal(name, request, message)
  return {name, {abc, g = nodes}, "INSERT DATA { :d :e :f } DROP GRAPH :g CREATE GRAPH :h\n" .. request, message}
end
u.cases {
  refusal("an unknown target", "INSERT DATA INTO :g\n{ :a :b :c }",
          '##### SPARQL ERROR at line: 2\n"INSERT DATA INTO :g"\nunknown graph: http://test/g\n'),
  refusal("a variable in data", "INSERT DATA { :a :b ?c }", "variables not allowed in 'INSERT DATA'"),
  refusal("a blank node in data", "DELETE DATA { [] :b :c }", "variables not allowed in 'DELETE DATA'"),
  refusal("a variable that only an earlier WHERE binds", "DELETE { ?s :b 1 } { ?s ?p ?o } INSERT { ?s :b 1 }",
          '"\nvariable s is unbounded\n'),
  refusal("a blank node that WHERE does not bind", "INSERT { ?s :b _:n } { ?s ?p ?o }", "variable __n is unbounded"),
  refusal("DROP of no graph", "DROP GRAPH :g", "graph 'http://test/g' dont exists"),
  refusal("DROP of the default graph", "DROP GRAPH <>", '"\ndefault graph could be deleted\n'),
  refusal("CREATE twice", "CREATE GRAPH <h>", "graph 'http://test/h' already exists"),
  refusal("an error of the search", 'DELETE { ?s ?p ?o } { ?s ?p ?o FILTER regex(?o, "(") }', "ERROR: "),
  refusal("an error of the store", 'INSERT { ?s :b "' .. ("x"):rep(3000) .. '" } { ?s ?p ?o }', "too long"),
  refusal("a separator", "; CLEAR", "ERROR: -- atline 2 Skipping unexpected ';'"),
  refusal("a query", "ASK {}", "Skipping unexpected ASK"),
  refusal("a misspelt WHERE", "DELETE { ?s ?p ?o } where { ?s ?p ?o }", "Skipping unexpected T_NAME"),
  refusal("WHERE after data", "INSERT DATA { :a :b :c } WHERE {}", "Skipping unexpected WHERE"),
  refusal("DELETE INTO", "DELETE INTO :h {}", "Skipping unexpected INTO"),
  refusal("MODIFY without GRAPH", "MODIFY :h DELETE {} INSERT {}", "Skipping unexpected ':'"),
  refusal("MODIFY without DELETE", "MODIFY INSERT {}", " Expected DELETE, found INSERT"),
  refusal("CLEAR SILENT", "CLEAR SILENT GRAPH :h", "Skipping unexpected SILENT"),
  refusal("DROP without GRAPH", "DROP <h>", " Expected GRAPH, found T_IRIREF"),
  refusal("LOAD of nothing", "LOAD INTO :h", " Expected T_IRIREF, found INTO"),
}

cases({
  {"an insertion", "INSERT DATA :g { :a :b :c }", 4, 2},
  {"a deletion", "DELETE :g { ?s :q 1 } { GRAPH :g { ?s :q 1 } }", 2, 2},
  {"as many inserted as deleted", "MODIFY GRAPH :g DELETE { ?s :q 1 } INSERT { ?s :q 2 } { GRAPH :g { ?s :q 1 } }", 3, 2},
  {"carried nodes", copy("<>", ":g"), 6, 4},
  {"CLEAR", "CLEAR GRAPH :g", 0, 0},
  {"no change", "DELETE DATA :g { :a :b :c } " .. copy(":g", ":g")},
}, function(request, tripleCount, blankCount)
  u.fill {nodes, g = nodes}
  local records = rdf.graph.list()
  u.run(request)
  q.store.reopen()
  if tripleCount then
    local record, stamp = records["http://test/g"], rdf.graph.infos("g").timeStamp
    assert(stamp ~= record.timeStamp, "the time stamp has stayed")
    record.tripleCount, record.blankCount, record.timeStamp = tripleCount, blankCount, stamp
  end
  expectEqual(rdf.graph.list(), records)
end)

test("a constant is created only for a triple that is inserted", function()
  u.fill {":a :b 1 ."}
  u.run "MODIFY DELETE { ?s :b :new } INSERT { ?o :new :new } { ?s :b ?o } INSERT { :new :b 1 } { ?s :b 2 }"
  expectContains(printed(rdf.sparql, "ASK { <new> ?p ?o }", "explain"), "<->")
end)

test("an operation rewrites indexes of many pages", function()
  local triples = {}
  for i = 1, 5000 do triples[i] = (":s%d :p %d ."):format(i, i) end
  local turtle = table.concat(triples)
  u.fill {}
  u.run("INSERT DATA {" .. turtle .. "} MODIFY DELETE { ?s ?p ?o } INSERT { ?s :q ?o } { ?s ?p ?o }")
  u.expectStore {(turtle:gsub(":p", ":q"))}
end)

test("random requests do what they do to sets of numbers", function()
  math.randomseed(6)
  local names, model = {"g", "h", "i"}, {}
  local function operation()
    local name, other, n = names[math.random(3)], names[math.random(3)], math.random(9)
    local graph, choice = model[name], math.random(8)
    if not graph then
      model[name] = {}
      return "CREATE GRAPH :" .. name
    elseif choice <= 2 then
      model[name] = choice == 1 and {} or nil
      return (choice == 1 and "CLEAR" or "DROP") .. " GRAPH :" .. name
    elseif choice <= 6 then
      graph[n] = choice > 3 or nil
      return ("%s DATA :%s { :a :b %d }"):format(graph[n] and "INSERT" or "DELETE", name, n)
    end
    for member in pairs(model[other] or {}) do graph[member] = choice == 7 or nil end
    return (copy(":" .. other, ":" .. name):gsub("INSERT", choice == 7 and "%0" or "DELETE"))
  end

  u.fill {}
  for _ = 1, 30 do
    local request, expected = {}, {}
    for i = 1, 25 do request[i] = operation() end
    u.run(table.concat(request, "\n"))
    for name, members in pairs(model) do
      expected[name] = ""
      for n in pairs(members) do expected[name] = expected[name] .. (":a :b %d ."):format(n) end
    end
    u.expectStore(expected)
  end
end)

test("explain shows the operations that search, and changes nothing", function()
  u.fill {abc, g = abc}
  local records = rdf.graph.list()
  local plain = "INSERT DATA { :d :e :f } CLEAR DROP GRAPH :g CREATE GRAPH :h LOAD :none INTO :none "
  expectEqual(printed(u.run, plain, "explain"), "")
  local dump = printed(u.run, plain .. [[MODIFY GRAPH :g GRAPH :none DELETE { ?s :b :c } INSERT { ?s :new 1 }
    WHERE { ?s :b :c } DELETE { :a :b ?s } { :a :b ?s }]], "explain")
  expectEqual(dump:gsub("\t", "~"), [[
0~GOTO~~29

1~CLEAR SPO
2~OBJ  =~~<http://test/c>
3~PRED =~~<http://test/b>
4~CURSOR (PO)     call 6
5~RETURN

6~?s =~SUBJ
7~OBJ  =~~1
8~PRED =~~<->
9~SUBJ =~~?s
10~INSERT INTO~http://test/g
11~INSERT INTO~http://test/none
12~OBJ  =~~<http://test/c>
13~PRED =~~<http://test/b>
14~SUBJ =~~?s
15~RETRACT FROM~http://test/g
16~RETRACT FROM~http://test/none
17~RETURN

18~CLEAR SPO
19~PRED =~~<http://test/b>
20~SUBJ =~~<http://test/a>
21~CURSOR (SP)     call 23
22~RETURN

23~?s =~OBJ]] .. " " .. [[

24~OBJ  =~~?s
25~PRED =~~<http://test/b>
26~SUBJ =~~<http://test/a>
27~RETRACT FROM~http://test/
28~RETURN

29~CALL~~1
30~CALL~~18
31~END~

]])
  expectEqual(rdf.graph.list(), records)
  u.expectStore {abc, g = abc}
  expectError("unknown command 'print'", u.run, "CLEAR", "print")
end)
