-- The programs that "explain" shows.

local q = require "queries"

q.load(':s :p "x"@en .')
q.load("", "g")

local function dump(query) return printed(rdf.sparql, q.prefixed(query), "explain") end

test("the form of a dump", function()
  expectEqual(dump "ASK {}", "0\tEND\t\n\n")
  expectEqual(dump "SELECT ?s { ?s ?p ?o }",
              "0\tCLEAR SPO\n1\tCURSOR ()     call 3\n2\tRETURN\n\n" ..
              "3\t?s =\tSUBJ\n4\t?p =\tPRED\n5\t?o =\tOBJ \n6\tROW_INSERT\n7\tCLEARSTACK\n8\tRETURN\n\n")
end)

-- Here each tab is a "~", and instructions are separated by semicolons.
cases({
  {"registers and cursors", "SELECT DISTINCT * { ?x :p ?x . ?x :new [] . ?x :p 1 }", [[
    0~CLEAR SPO; 1~PRED =~~<p>; 2~CURSOR (P)     call 4; 3~RETURN;
    4~RETURN IF~SUBJ != OBJ ; 5~?x =~SUBJ; 6~?x =~OBJ ;
    7~CLEAR SPO; 8~PRED =~~<->; 9~SUBJ =~~?x; 10~CURSOR (SP)     call 12; 11~RETURN; 12~?_1 =~OBJ ;
    13~CLEAR SPO; 14~OBJ  =~~1; 15~PRED =~~<p>; 16~SUBJ =~~?x; 17~CURSOR~~19; 18~RETURN;
    19~TREE_INSERT; 20~CLEARSTACK; 21~RETURN;]]},
  {"OPTIONAL, and a variable that may be bound", "ASK { OPTIONAL { ?x :p 1 } ?x :p _:b }", [[
    0~SAVEVARS~0; 1~SET_FLAG~0~false; 2~CALL~~8; 3~IF_NOTFLAG~0~goto 6; 4~RESTOREVARS~0; 5~RETURN;
    6~RESTOREVARS~0; 7~GOTO~~15;
    8~CLEAR SPO; 9~OBJ  =~~1; 10~PRED =~~<p>; 11~CURSOR (PO)     call 13; 12~RETURN; 13~?x =~SUBJ;
    14~SET_FLAG~0~true;
    15~CLEAR SPO; 16~PRED =~~<p>; 17~SUBJ =~~?x; 18~CURSOR (?)     call 20; 19~RETURN;
    20~?x =~SUBJ; 21~?__b =~OBJ ; 22~ROW_INSERT; 23~CLEARSTACK; 24~RETURN;]]},
  {"UNION and GRAPH", "ASK { { GRAPH :g {} } UNION { GRAPH ?g {} } }", [[
    0~SAVEVARS~0; 1~CALL~~5; 2~RESTOREVARS~0; 3~CALL~~9; 4~RETURN;
    5~CALL~7~WITH GRAPH <g>; 6~RETURN; 7~LEAVE GRAPH; 8~GOTO~~13;
    9~CALL~11~FOR VARIABLE ?g; 10~RETURN; 11~LEAVE GRAPH; 12~GOTO~~13;
    13~ROW_INSERT; 14~CLEARSTACK; 15~RETURN;]]},
  {"tests", 'ASK { FILTER (?x + 1.5 >= 2 && !bound(?x) || regex(?x, "a.") || ?x) }', [[
    0~PUSHVAR~~?x; 1~PUSH~~1.5; 2~COMPUTE~+~goto 3; 3~PUSH~~2; 4~>=~~6; 5~GOTO~~9;
    6~PUSH~~0; 7~BUILTIN~bound   if true goto 9; 8~GOTO~~14;
    9~PUSHVAR~~?x; 10~REGEX~~"a."   if true goto 14; 11~PUSHVAR~~?x; 12~TRUTH~~14; 13~RETURN;
    14~ROW_INSERT; 15~CLEARSTACK; 16~RETURN;]]},
  {"ORDER BY", "SELECT ?y ?x {} ORDER BY DESC(?x) str(?y)", [[
    0~CALL~~2; 1~GOTO~~3; 2~END~; 3~TREE_2_ROWS; 4~SORT_ROWS~6; 5~RETURN;
    6~PUSHVAR~~?x; 7~ROWCMP~~DESC; 8~PUSHVAR~~?y; 9~BUILTIN~str   if true goto 10; 10~ROWCMP~~ASC;
    11~RETURN;]]},
}, function(query, expected)
  expectEqual(dump(query):gsub("\t", "~"):gsub("\n+", "; "):gsub(q.store.base, ""),
              expected:gsub("^ +", ""):gsub("\n +", " ") .. " ")
end)

cases({
  {"a stored literal", '"x"@EN', '"x"@en'},
  {"a new literal", '"y"^^:type', '"y"^^<http://test/type>'},
  {"a decimal", '"1.50"^^xsd:decimal', "1.50"},
  {"a date", '"2001-01-01"^^xsd:dateTime', '"2001-01-01T00:00:00Z"^^xsd::dateTime'},
}, function(term, shown) expectContains(dump("ASK { ?s ?p " .. term .. " }"), "OBJ  =\t\t" .. shown .. "\n") end)

test("a FILTER runs as early as it can", function()
  local code = dump "ASK { FILTER (?a = 1) ?a :p ?b . FILTER (?a != 1) ?b :p ?a . ?c :p ?d }"
  expectContains(code:gsub("%s", ""):gsub("%d", ""), "?b=OBJPUSHVAR?aPUSH=RETURNPUSHVAR?aPUSH!=RETURNCLEARSPO")
end)
