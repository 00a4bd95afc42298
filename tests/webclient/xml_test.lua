-- XML and RDF/XML as Lua callbacks. The RDF/XML grammar itself is tested with the formats.

require "Drovel"
local url = require("http_server").start()

-- The events, and the results of f(..., start, data, end).
local function events(f, ...)
  local log, arguments = {}, { ... }
  local function note(...) log[#log + 1] = table.concat { ... } end
  arguments[#arguments + 1] = function(name, attributes, depth)
    note("<", name, next(attributes) and show(attributes) or "", depth)
  end
  arguments[#arguments + 1] = function(text, depth) note("[", text, "]", depth) end
  arguments[#arguments + 1] = function(name, depth) note("/", name, depth) end
  local results = { f(unpack(arguments)) }
  return { table.concat(log, " "), unpack(results) }
end

local document = '<n:a xmlns:n="u:" n:k="v"><b/> x </n:a>'
local asWritten = '<n:a{"n:k"="v", "xmlns:n"="u:"}1 <b2 /b2 [x]1 /n:a1'
local expanded = '<u:a{"u:k"="v"}1 <b2 /b2 [x]1 /u:a1'
local file = scratch("doc", document)
local mismatched = "<a>\n<b>\n</a>"

cases({
  { "a text", "parse_txt", document, asWritten, true },
  { "a text with namespaces", "parseNS_txt", document, expanded, true },
  { "a file", "parse", file, asWritten, true },
  { "a file with namespaces", "parseNS", file, expanded, true },
  { "a file of whole blocks", "parse", scratch("blocks", "<a>" .. (" "):rep(8185) .. "</a>"),
    "<a1 /a1", true },
  { "text comes in pieces, trimmed", "parse_txt", '<a> "x "y" " \n \n"z&amp;""</a>',
    '<a1 [x "y" ]1 [z]1 [&]1 /a1', true },
  { "an entity of an unread DTD is left out", "parse_txt", "<!DOCTYPE a SYSTEM 'a'><a>&nbsp;</a>",
    "<a1 /a1", true },
  { "a bad text", "parse_txt", mismatched, "<a1 <b2", false, "Parse error at line 3 mismatched tag" },
  { "a bad file", "parse", scratch("bad", mismatched), "<a1 <b2", false,
    "Parse error at line 4\nmismatched tag" },
  { "a missing file", "parse", "/no/such", "", false, "unable to open '/no/such'" },
  { "a directory", "parse", "/", "", false, "File read error" },
}, function(name, input, ...) expectEqual(events(Drovel[name], input), { ... }) end)

test("callbacks are optional, and their errors are raised", function()
  expectEqual({ Drovel.parse_txt(document) }, { true })
  expectError("arg 2 must be a startElement function or null", Drovel.parse_txt, document, 1)
  expectError("arg 3 must be a DataHandler function or null", Drovel.parse, file, nil, "")
  expectError("arg 4 must be a endElement function or null", Drovel.parseNS, file, nil, nil, {})
  expectError("stop", Drovel.parse, file, function() error("stop") end, error, error)
end)

test("each answer is a new document, with the callbacks of its own request", function()
  local client = Drovel.new()
  client:base("http://example.org/")
  expectEqual(events(client.GETXML, client, url .. "/file/bad"),
    { "<a1 <b2", -1, "Parse error at line 3 mismatched tag" })
  expectEqual(events(client.GETXML, client, url .. "/chunked/doc"), { expanded, 200 })
  expectEqual({ client:GETXML(url .. "/file/doc", nil, "no function") }, { 200 })
  client:expandNS(false)
  expectEqual(events(client.POSTXML, client, url .. "/body", document), { asWritten, 200 })
  expectEqual(events(client.GETXML, client, url .. "/file/blocks"), { "<a1 /a1", 200 })
  expectEqual(events(client.POSTXML, client, url .. "/body", "<a>" .. (" "):rep(2045)),
    { "<a1", -1, "Parse error at line 1 no element found" })
  expectEqual({ client:GETXML(url .. "/cut/doc") }, { 0, "Transferred a partial file" })
end)

local xsd = "http://www.w3.org/2001/XMLSchema#"
local graph = ([[
<rdf:Description xmlns:e="e:" rdf:about="#s">
  <e:p rdf:datatype="XSDinteger">42</e:p>
  <e:p rdf:datatype="XSDinteger">-5000000000</e:p>
  <e:p rdf:datatype="XSDdouble">1.5e1</e:p>
  <e:p rdf:datatype="XSDboolean">true</e:p>
  <e:p xml:lang="fr">oui</e:p>
  <e:p>yes</e:p>
  <e:p rdf:nodeID="x"/>
  <e:p rdf:parseType="Resource"/>
</rdf:Description>]]):gsub("XSD", xsd)
scratch("graph", graph)

local function expectGraph(subject, results, f, ...)
  local calls, arguments = {}, { ... }
  arguments[#arguments + 1] = function(s, p, ...)
    expectEqual({ s, p }, { subject, "e:p" })
    calls[#calls + 1] = { select("#", ...), ... }
  end
  expectEqual({ f(unpack(arguments)) }, results)
  expectEqual(calls, {
    { 2, 42, xsd .. "integer" }, { 2, -5e9, xsd .. "integer" }, { 2, 15, xsd .. "double" },
    { 2, "true", xsd .. "boolean" }, { 3, "oui", xsd .. "string", "fr" },
    { 3, "yes", xsd .. "string" }, { 1, "_x" }, { 1, "genid1" },
  })
end

test("triples reach Lua with their types", function()
  local client = Drovel.new()
  expectGraph("http://b/#s", { true }, Drovel.readTriples, scratch("graph"), "http://b")
  expectGraph(url .. "/file/graph#s", { 200 }, client.GETtriples, client, url .. "/file/graph")
  expectGraph(url .. "/body#s", { 200 }, client.POSTtriples, client, url .. "/body", graph)
end)

cases({
  { "bad XML", "/body", "<rdf:RDF>\n", 0, "Parse error at line 2 no element found" },
  { "bad RDF", "/body", "\n<x:T/>", 0, "Semantic error at line 2 prefix 'x' not declared" },
  { "another status", "/status/500/graph", "", 500, "error 500 for URI=/status/500/graph" },
  { "a cut answer", "/cut/graph", "", 0, "Transferred a partial file" },
}, function(path, body, ...)
  expectEqual({ Drovel.new():POSTtriples(url .. path, body, function() end) }, { ... })
end)

test("readTriples prints why it failed", function()
  local function readMissing() expectEqual(Drovel.readTriples("/no/such", "http://b/", error), false) end
  expectEqual(printed(readMissing), "unable to open '/no/such'")
  printed(function()
    print = nil
    expectError("no print function", readMissing)
  end)
  expectError("no triples callback", Drovel.readTriples, scratch("graph"), "http://b/")
end)
