-- Extension functions. Arguments: the example library, the probe, the probe without FreeValue.

local example, probe, incomplete = ...
local q = require "queries"

q.load [[
  :a :v 1 .  :b :v 2.5e0 .  :c :v 3.25 .  :d :v "text"@en .  :e :v 9 .
  :s :blank _:b ; :typed "t"^^:type ; :date "2001-01-01T00:00:00Z"^^xsd:dateTime .
  <http://example.org/fn#between> :is :stored .
]]

local function filtered(constraint)
  return q.result("PREFIX fn: <http://example.org/fn#> SELECT ?s { ?s :v ?v FILTER " .. constraint .. " }")
end

cases({
  {"no library", scratch("text.so", "text"), "couldn't load sparqlFunction '%s'"},
  {"no FuncDescr", "libm.so.6", "no 'FuncDescr' for sparqlFunction '%s'"},
  {"no FreeValue", incomplete, "no 'FreeValue' for sparqlFunction '%s'"},
}, function(path, message)
  expectError(message:format(path), function()
    if rdf.isOpen() then rdf.close() end
    rdf.open(q.store.options {sparqlFunctions = {path}})
  end)
end)

rdf.open(q.store.options {sparqlFunctions = {example}})
q.store.reopen()  -- which forgets no function

cases({
  {"numbers of each type", "fn:between(?v, 1 + 1, 4)", "b | c"},
  {"a negated call passes when it fails", "(!fn:between(?v, 2, 4))", "a | d | e"},
  {"a call as an operand", "(fn:between(?v, 2, 4) = false)", "a | e"},
  {"an argument that fails", "(!fn:between(1 / 0, 2, 4))", ""},
  {"texts", '(fn:startsWith(?v, "te") || fn:startsWith(?s, "http://test/a"))', "a | d"},
}, function(constraint, expected) expectEqual(filtered(constraint), expected) end)

test("the number of arguments is checked", function()
  expectError("function 'http://example.org/fn#between' has 3 arguments", filtered, "fn:between(1)")
end)

test("explain names the function", function()
  expectContains(printed(rdf.sparql, "ASK { FILTER <http://example.org/fn#between>(1, 2, 3) }", "explain"),
                 "3\tFUNCTION\thttp://example.org/fn#between   if true goto 5\n")
end)

q.store.reopen {sparqlFunctions = {probe}}

cases({
  {"an IRI", "?s", "null http://test/s null"},
  {"a blank node", "?blank", "null \1b null"},
  {"an unbound variable", "?none", "null null null"},
  {"a stored string", "?text", q.xsd .. "string text en"},
  {"a computed string", "str(?text)", q.xsd .. "string text null"},
  {"an integer", "7", "integer 7"},
  {"a double", "-0.5", "double -0.5"},
  {"a boolean", "1 < 2", "boolean 1"},
  {"a decimal", "3000000000", q.xsd .. "decimal 3000000000 null"},
  {"a date", "?date", q.xsd .. "dateTime null null"},
  {"another literal", "?typed", "http://test/type t null"},
  {"an unknown datatype", '"u"^^:unknown', "http://test/unknown u null"},
}, function(argument, cell)
  assert(q.ask(([[ASK { ?s :blank ?blank ; :typed ?typed ; :date ?date . :d :v ?text
                        FILTER :arrivesAs(%s, "%s") }]]):format(argument, cell)))
end)

test("only the boolean true passes", function()
  expectEqual({filtered ":one()", filtered "(:one = 1)", filtered ':arrivesAs(1, "")'}, {"", "", ""})
end)

test("a later library replaces a function, and an empty name ends its list", function()
  expectEqual(filtered '(fn:between && fn:startsWith(?v, "t"))', "d")
  expectError("function 'http://test/unlisted' is unknown", filtered, ":unlisted()")
end)
