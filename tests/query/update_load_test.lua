-- LOAD, from the test server.

local q = require "queries"
local u = require "updates"
local url = require("http_server").start()

local head = '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://test/">\n'
local function document(name, content) scratch(name, head .. content .. "</rdf:RDF>") end

local long = ("long "):rep(300) .. "text"
document("plain", '<T rdf:about="http://test/a"><p>' .. long .. "</p></T>")
document("relative", '<T rdf:about="x"/><T rdf:ID="y"/>')
document("nodes", '<T rdf:nodeID="n"><p rdf:nodeID="n"/></T><T/>')
document("undeclared", '<T rdf:about="http://test/a"/>\n<x:T/>')
scratch("short", head .. '<T rdf:about="http://test/a"/>')
scratch("turtle", "a b c .")
scratch("empty", "")

local abc, plain = ":a :b :c .", ':a a :T ; :p "' .. long .. '" .'
local function load(request) return (request:gsub("</", "<" .. url .. "/")) end

u.cases {
  {"into the default graph, which keeps its triples", {abc}, load "LOAD </file/plain>", {abc .. plain}},
  {"each source is its document's base", {g = ""}, load "LOAD </chunked/plain> </file/relative#f> INTO :g",
   {g = plain .. load "</file/x> a :T . </file/relative#y> a :T ."}},
  {"blank nodes are new to the graph and to each other", {"_:n :b :c . [] :b 1 ."},
   load "LOAD </file/nodes> </file/nodes>",
   {"_:n :b :c . [] :b 1 . _:x a :T ; :p _:x . [] a :T . _:y a :T ; :p _:y . [] a :T ."}},
  {"among other operations on the graph", {},
   load "CREATE GRAPH :g INSERT DATA :g { :a :b :c } LOAD </file/plain> INTO :g DELETE DATA :g { :a a :T }",
   {g = abc .. ':a :p "' .. long .. '" .'}},
  {"an unknown graph", {}, load "LOAD </file/plain> INTO :g", "unknown graph: http://test/g"},
}

-- The first source, and the operation before it, are undone too.
local function failure(name, source, message)
  source = source:gsub("^/", url .. "/")
  return {name, {abc}, load("CLEAR LOAD </file/nodes> <" .. source .. "> INSERT DATA { :d :e :f }"),
          message:format(source)}
end
u.cases {
  failure("not found", "/file/none", "Error: 404for file: %s"),
  failure("an error page that is RDF/XML", "/status/500/plain", "Error: 500for file: %s"),
  failure("a transfer that is cut off", "/cut/plain", "Error: 0for file: %s"),
  failure("a local file", "file://" .. scratch("plain"), "Error: 0for file: %s"),
  failure("a document that is cut short", "/file/short", "In file: %s\nParse error at line 2\tno element found"),
  failure("an empty document", "/file/empty", "In file: %s\nParse error at line 1\tno element found"),
  failure("another format", "/file/turtle", "In file: %s\nParse error at line 1\tsyntax error"),
  failure("bad RDF/XML", "/file/undeclared", "In file: %s\nSemantic error at line 3\tprefix 'x' not declared"),
}

cases({
  {"the source of a created graph", "", "SPARQL/Update", 0},
  {"its first and only document", "LOAD </file/nodes> INTO :g", url .. "/file/nodes", 2},
  {"two documents at once", "LOAD </file/nodes> </file/plain> INTO :g", "SPARL/Update LOAD", 2},
  {"a second document", "LOAD </file/nodes> INTO :g LOAD </file/nodes> INTO :g", "SPARL/Update LOAD", 4},
}, function(request, source, blankCount)
  u.fill {}
  u.run("CREATE GRAPH :g " .. load(request))
  q.store.reopen()
  local record = rdf.graph.infos("g")
  expectEqual({record.source, record.blankCount}, {source, blankCount})
end)
