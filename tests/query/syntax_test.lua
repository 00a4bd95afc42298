-- How terms are written, and what is refused with which words.

local q = require "queries"

q.load [[
  :quote :v "say \"hi\"" .  :slash :v "C:\\code" .  :escapes :v "\t\r\n\u00e9\U0001F600" .
  :empty :v "" .  :tagged :v "chat"@fr-CA .  :long :v "a\"b\nc" .  :typed :v "x"^^:type .
  :int :v 5 .  :big :v 3000000000 .  :double :v 1.5e0 .  :decimal :v 2.50 .  :yes :v true .
  :date :v "1969-07-20T20:17:40Z"^^xsd:dateTime .
  :list :items (1 (2) [ :v 3 ]) ; :none () ; a :List ; :a :str ; :é-1 :FILTER .
]]

cases({
  {"escaped quotes", [["say \"hi\""]], "quote"},
  {"an escaped backslash before c", [["C:\\code"]], "slash"},
  {"the other escapes", [["\t\r\n\u00e9\U0001F600"]], "escapes"},
  {"the empty string", [[""]], "empty"},
  {"the empty long string", [[""""""]], "empty"},
  {"a long string", '"""a"b\nc"""', "long"},
  {"a tag in any case", [["chat"@FR-ca]], "tagged"},
  {"a tag is part of the term", [["chat"]], ""},
  {"a string typed as one", [["say \"hi\""^^xsd:string]], "quote"},
  {"a quoted integer", [["05"^^xsd:integer]], "int"},
  {"a large integer", "3000000000", "big"},
  {"a large integer does not wrap", "4294967301", ""},
  {"a fraction is a double", "1.5", "double"},
  {"an exponent", "15e-1", "double"},
  {"a decimal needs its datatype", [["2.50"^^xsd:decimal]], "decimal"},
  {"a quoted boolean", [["1"^^xsd:boolean]], "yes"},
  {"a date in another zone", [["1969-07-20T21:17:40+01:00"^^xsd:dateTime]], "date"},
  {"a stored datatype", [["x"^^:type]], "typed"},
  {"an unknown datatype", [["x"^^:nothing]], ""},
  {"a number before a full stop", "5.", "int"},
}, function(term, expected) expectEqual(q.result("SELECT ?s { ?s :v " .. term .. "}"), expected) end)

q.cases {
  {"collections and property lists", "SELECT ?x ?y { :list :items (1 (?x) [ :v ?y ]) }", "2 3"},
  {"a node as a subject", "SELECT ?x { (?x ?y ?z) . [ :none ( ) ] a :List . [] :v 3 }", "1"},
  {"lists of properties and objects", "SELECT * { ?s a :List, ?t ;; :none () ; . }", "list List"},
  {"keywords as local names", "SELECT ?s { ?s :a :str ; : é-1 :FILTER }", "list"},
  {"a label is one hidden variable", "SELECT * { _:b :v 5 . _:b _:p $o }", "5"},
  {"comments", "SELECT ?s # ?p\nWHERE { ?s <v> 5 } #", "int"},
  {"a column twice", "SELECT ?s ?s { ?s :v 5 }", "int int"},
}

local function finds(query) return #rdf.sparql2table(query) > 0 end

test("relative IRIs are joined as they stand, and the first PREFIX counts", function()
  assert(finds "BASE <http://test/i> SELECT * { <nt> ?p 5 }")
  assert(finds "PREFIX p: <i> PREFIX p: <other> SELECT * { p:nt ?p 5 }")
end)

test("the pragma says which prefixes need no declaration", function()
  local usual, stored = "SELECT * { ?s rdf:type ?o }", "SELECT * { mine:nt ?p ?o }"
  rdf.graph.create("other", "@prefix mine: <http://test/i> .")
  expectError("unknown prefix 'rdf'", finds, usual)
  rdf.pragma("namespaces", 1)
  assert(finds(usual) and not finds("PREFIX rdf: <urn:other/> " .. usual))
  expectError("unknown prefix 'mine'", finds, stored)
  rdf.pragma("namespaces", 2)
  assert(finds(stored))
  rdf.pragma("namespaces", 0)
end)

local function messages(query) return select(2, pcall(rdf.sparql, query, "print")) end

cases({
  {"a missing token", "SELECT ?x\r\n{ ?x ?p }\r\n",
   'ERROR:  Expected T_VAR, found \'}\'\n"{ ?x ?p }"\n\n'},
  {"an unexpected token", "select ?x {}",
   'ERROR: -- atline 1 Skipping unexpected T_NAME\n"select ?x {}"\n\n'},
  {"text after the query", "ASK {}\nLIMIT 1",
   '-- atline 2: Expected <EOF>, found LIMIT. Skipping.\n"LIMIT 1"\n'},
  {"a semantic error names the line of its last token", "ASK {\n?s no:p\n?o }",
   '##### SPARQL ERROR at line: 2\n"?s no:p"\nunknown prefix \'no\'\n'},
}, function(query, expected) expectEqual(messages(query), expected) end)

cases({
  {"no text", "", " Expected SELECT, found <EOF>"},
  {"an open group", "ASK { ?s ?p ?o", " Expected '}', found <EOF>"},
  {"an open string", 'ASK { ?s ?p "o }\\', " Expected '}', found <EOF>"},
  {"an open bracket", "ASK { FILTER (1 }", " Expected ')', found '}'"},
  {"a missing full stop", "ASK { ?s ?p ?o ?s ?p ?o }", " Expected '}', found T_VAR"},
  {"two comparisons", "ASK { FILTER (?a < ?b < ?c) }", "unexpected '<'"},
  {"two negations", "ASK { FILTER (!!bound(?x)) }", "unexpected not"},
  {"too few arguments", "ASK { FILTER regex(?x) }", " Expected ',', found ')'"},
  {"a literal subject", 'ASK { "s" ?p ?o }', "unexpected T_STRING"},
  {"a signed number", "ASK { ?s ?p -1 }", "unexpected '-'"},
  {"single quotes", "ASK { ?s ?p 'o' }", "unexpected '''"},
  {"a control character", "ASK \1 {}", "unexpected <SOH>"},
  {"a prefix alone", "PREFIX p: <a> ASK { ?s ?p p: }", " Expected T_NAME, found '}'"},
  {"a negative limit", "SELECT * {} LIMIT -1", "unexpected '-'"},
  {"a limit without its number", "SELECT * {} LIMIT OFFSET 1", " Expected T_INTEGER, found OFFSET"},
  {"a word after the modifiers", "SELECT * {} LIMIT 1 x", "unexpected T_NAME"},
  {"RULES without FROM", "SELECT * RULES <r> {}", "unexpected RULES"},
  {"a NUL after a query", "ASK {}\n\0 x", "-- atline 2 Skipping unexpected <NUL>"},
  {"a NUL in a string", 'ASK { ?s ?p "\0" }', "unexpected <NUL>"},
  {"a bad escape", [[ASK { ?s ?p "\u12" }]], "\nunicode character expected\n"},
  {"a string too long", 'ASK { ?s ?p "' .. ("x"):rep(16384) .. '" }', "ERROR: string too long\n"},
  {"no base", "BASE <> ASK { <s> ?p ?o }", "\nbase is not specified\n"},
  {"no such graph", "ASK FROM <g> {}", "\nunknown graph: http://test/g\n"},
  {"no such named graph", "ASK FROM NAMED <urn:g> {}", "\nunknown graph: urn:g\n"},
  {"no such rule set", "ASK FROM RULES <r> {}", "\nunknown graph: http://test/r\n"},
  {"an IRI is a call", "ASK { FILTER (?x = <int>) }", "\nfunction 'http://test/int' is unknown\n"},
  {"a pattern that is no string", "ASK { FILTER regex(?x, 1) }",
   "ERROR: regex pattern must be literal string\n"},
  {"flags that are no string", 'ASK { FILTER regex(?x, "", 1) }',
   "ERROR: regex options must be literal string\n"},
  {"computed flags", 'ASK { FILTER regex(?x, "", str(?y)) }', "unknown error (bad expression)"},
  {"a bad pattern", 'ASK { FILTER regex(?x, "a(") }',
   "ERROR: regex compile of 'a(' failed\nmissing closing parenthesis\n at position: 2\n"},
  {"a key that is not selected", "SELECT ?s { ?s ?p ?o } ORDER BY ?o",
   "ERROR: only sorting with output variable allowed: ?o\n"},
  {"the same in an expression", "SELECT ?s { ?s ?p ?o } ORDER BY str(?p)", "allowed: ?p\n"},
  {"a key that is nowhere", "SELECT * {} ORDER BY ?x", "ERROR: unimplemented sort operation\n"},
}, function(query, expected) expectContains(messages(query), expected) end)
