local httpd = require "httpd"
local xpath = httpd.xpath

local server = httpd.start()

server:uploadTurtle("http://store.test/", [=[
@prefix : <http://ex.test/> .
@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .
:a :n 3 . :b :n 1 . :c :n 2 . :d :n 1 .
:v1 :value <http://ex.test/?a&b> .
:v2 :value _:node .
:v3 :value "<&\"]]>\r\n" .
:v4 :value "été"@fr .
:v5 :value -7 .
:v6 :value 1.23456789e0 .
:v7 :value true .
:v8 :value "2001-02-03T04:05:06Z"^^xsd:dateTime .
:v9 :value 1.50 .
:va :value "x"^^<http://ex.test/t?a&b> .
:vb :value 1e999 . :vc :value -1e999 . :vd :value "NaN"^^xsd:double .
:bell :rings "\u0007" .
]=])

local PREFIX = "PREFIX : <http://ex.test/> "
local DECLARATION = '<?xml version="1.0" encoding="utf-8"?>\n'
local ROOT = '<sparql xmlns="http://www.w3.org/2005/sparql-results#">\n'

local function results(query)
  local reply = server:query(PREFIX .. query)
  expectEqual({reply.status, reply.type}, {200, "application/sparql-results+xml; charset=utf-8"})
  expectEqual(xpath(reply.body, "name(/*)"), "sparql")
  return reply.body
end

-- The content of every binding.
local function values(query)
  local list = {}
  for value in results(query):gmatch("<binding [^>]*>(.-)</binding>") do list[#list + 1] = value end
  return list
end

local function sorted(list)
  table.sort(list)
  return list
end

local function integer(n) return '<literal datatype="&xsd;integer">' .. n .. "</literal>" end

test("the results document, with an unbound variable", function()
  expectEqual(results("SELECT ?s ?x { ?s :n 3 OPTIONAL { ?s :none ?x } }"), DECLARATION ..
    '<!DOCTYPE sparql [\n\t<!ENTITY xsd "http://www.w3.org/2001/XMLSchema#" >\n\t]>\n\n' .. ROOT ..
    '<head>\n\t<variable name="s"/>\n\t<variable name="x"/>\n</head>\n' ..
    '<results distinct="false" ordered="false">\n<result>\n' ..
    '<binding name="s"><uri>http://ex.test/a</uri></binding>\n<binding name="x"></binding>\n' ..
    "</result>\n</results>\n</sparql>\n")
end)

test("every kind of value, sorted or not", function()
  local expected = sorted{
    "<uri>http://ex.test/?a&amp;b</uri>", "<uri>_:node</uri>",
    '<literal>&lt;&amp;"]]&gt;&#13;\n</literal>', '<literal xml:lang="fr">été</literal>',
    integer(-7),
    '<literal datatype="&xsd;double">1.23456789</literal>',
    '<literal datatype="&xsd;double">INF</literal>', '<literal datatype="&xsd;double">-INF</literal>',
    '<literal datatype="&xsd;double">NaN</literal>',
    '<literal datatype="&xsd;boolean">true</literal>',
    '<literal datatype="&xsd;dateTime">2001-02-03T04:05:06Z</literal>',
    '<literal datatype="&xsd;decimal">1.50</literal>',
    '<literal datatype="http://ex.test/t?a&amp;b">x</literal>', ""}
  local query = "SELECT ?v { { ?s :value ?v } UNION { ?s :n 3 } }"
  expectEqual(sorted(values(query)), expected)
  expectEqual(sorted(values(query .. " ORDER BY ?v")), expected)
end)

test("a double has the fewest digits that read back as it", function()
  server:uploadTurtle("http://doubles.test/", [[
    <http://ex.test/s> <http://ex.test/d> 1735516800.123e0, 0.1e0, 0.3333333333333333e0, -2.5e-7,
      1500e0, 3e-5, 36028797018963968e0, 1.7976931348623157e308, 2.2250738585072014e-308,
      5e-324 .]])
  local expected = {"-2.5e-07", "5e-324", "2.2250738585072014e-308", "3e-05", "0.1",
                    "0.3333333333333333", "1500", "1735516800.123", "3.602879701896397e+16",
                    "1.7976931348623157e+308"}
  for index, text in ipairs(expected) do
    expected[index] = '<literal datatype="&xsd;double">' .. text .. "</literal>"
  end
  expectEqual(values("SELECT ?d FROM <http://doubles.test/> { ?s ?p ?d } ORDER BY ?d"), expected)
end)

cases({
  {"DISTINCT", "SELECT DISTINCT ?n { ?s :n ?n }", "true false", {1, 2, 3}, "</binding></result>"},
  {"REDUCED", "SELECT REDUCED ?n { ?s :n ?n }", "false false", {1, 2, 3}, "</binding></result>"},
  {"DISTINCT with LIMIT", "SELECT DISTINCT ?n { ?s :n ?n } LIMIT 2", "true false", {1, 2},
   "</binding>\n</result>"},
  {"ORDER BY, cut", "SELECT DISTINCT ?n { ?s :n ?n } ORDER BY DESC(?n) OFFSET 1 LIMIT 5",
   "true true", {2, 1}, "</binding>\n</result>"},
}, function(query, flags, numbers, rowEnd)
  for index, n in ipairs(numbers) do numbers[index] = integer(n) end
  expectEqual(values(query), numbers)
  expectEqual(xpath(results(query), "concat(//@distinct, ' ', //@ordered)"), flags)
  expectContains(results(query), rowEnd)
end)

test("ASK", function()
  for pattern, answer in pairs{[":a :n 3"] = "true", [":a :n 1"] = "false"} do
    expectEqual(results("ASK { " .. pattern .. " }"),
      DECLARATION .. ROOT .. "<head></head>\n<boolean>" .. answer .. "</boolean>\n</sparql>\n")
  end
end)

test("DESCRIBE sends triples as rows", function()
  local query = "DESCRIBE ?s { ?s :n 3 }"
  expectEqual(xpath(results(query), "concat(//@distinct, ' ', //@ordered)"), "false false")
  expectContains(results(query),
    '\t<variable name="subject"/>\n\t<variable name="predicate"/>\n\t<variable name="object"/>\n')
  expectEqual(values(query),
              {"<uri>http://ex.test/a</uri>", "<uri>http://ex.test/n</uri>", integer(3)})
end)

local FORMS = {
  ["text/turtle"] = function(body) expectContains(body, "@prefix : <http://ex.test/> .") end,
  ["text/plain"] = function(body)
    expectContains(body, "<http://ex.test/a>  <http://ex.test/is>  ")
  end,
  ["application/rdf+xml"] = function(body)
    expectEqual(xpath(body, "concat(/*/*/@*, ' ', /*/*/*)"), "http://ex.test/a <&")
  end,
}
cases({
  {"CONSTRUCT with format=turtle", "&format=turtle", "application/rdf+xml", "text/turtle"},
  {"CONSTRUCT with format=triples", "&format=triples", "", "text/plain"},
  {"CONSTRUCT with format=Turtle", "&format=Turtle", "text/turtle", "application/rdf+xml"},
  {"CONSTRUCT without Accept", "", "", "application/rdf+xml"},
  {"CONSTRUCT prefers Turtle", "", "application/rdf+xml, text/turtle", "text/turtle"},
  {"CONSTRUCT accepted as RDF/XML", "", "application/rdf+xml", "application/rdf+xml"},
  {"CONSTRUCT accepted as neither", "", "application/json", "text/plain"},
}, function(format, accept, type)
  local query = httpd.encode(PREFIX .. 'CONSTRUCT { ?s :is "<&" } { ?s :n 3 }')
  local reply = server:fetch("/store?query=" .. query .. format, "-H", "Accept:" .. accept)
  expectEqual({reply.status, reply.type}, {200, type .. "; charset=utf-8"})
  FORMS[type](reply.body)
end)

cases({
  {"a faulty query", "SELECT ?s { ?s no:%s ?o"},
  {"an update is no query", "CLEAR"},
}, function(query)
  local reply = server:query(query)
  expectEqual({reply.status, reply.type}, {400, "text/plain"})
  local messages, text = reply.body:match("^(.*)%-%-%-%- FULL REQUEST %-%-%-%-%-%-\n(.*)$")
  expectContains(messages, "ERROR")
  expectEqual(text, query)
  expectContains(results("ASK { :a :n 3 }"), "true")
end)

test("what XML cannot hold is an error, not a broken document", function()
  local reply = httpd.errorReply("XML cannot hold the character U+0007")
  expectEqual(server:query(PREFIX .. "SELECT ?o { ?s :rings ?o }"), reply)
  expectEqual(server:query(PREFIX .. "CONSTRUCT { ?s :p ?o } { ?s :rings ?o }", "-H", "Accept:"),
              reply)
end)

-- The readers take any bytes, but no document may hold a text that is not UTF-8.
local ODD = "http://ex.test/odd"
server:uploadTurtle(ODD, '<s> <p> "\255" .')
server:lua[[rdf.rules.create("urn:odd", '<urn:p>(?a, "\255") :- <urn:q>(?a, ?b) .')]]
local CONSTRUCT_ODD = "CONSTRUCT { ?s ?p ?o } FROM <" .. ODD .. "> { ?s ?p ?o }"

cases({
  {"a graph in Turtle", "/store?format=turtle&graph=" .. ODD, "Turtle"},
  {"a graph in N-Triples", "/store?format=triples&graph=" .. ODD, "N-Triples"},
  {"a CONSTRUCT in Turtle", "/store?format=turtle&query=" .. httpd.encode(CONSTRUCT_ODD), "Turtle"},
  {"a CONSTRUCT in RDF/XML", "/store?query=" .. httpd.encode(CONSTRUCT_ODD), "XML", "-H", "Accept:"},
  {"a rule set", "/store?rule=urn:odd", "Rule text"},
}, function(target, format, ...)
  expectEqual(server:fetch(target, ...),
              httpd.errorReply(format .. " cannot hold a text that is not UTF-8"))
end)
