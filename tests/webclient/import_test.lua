-- The store imports from URLs through the web client.

require "scratch_store"
local url = require("http_server").start()
local graph, uri = rdf.graph, "http://e/graph"

local turtle = '<s> <http://e/p> "' .. ("long "):rep(300) .. '", <#o> .'
scratch("a.ttl", turtle)
scratch("a.rdf", '<rdf:Description rdf:about="s" xmlns:e="http://e/" e:p="' .. ("long "):rep(300) ..
  '"><e:p rdf:resource="#o"/></rdf:Description>')

cases({
  { "Turtle", "/file/a.ttl" },
  { "RDF/XML", "/chunked/a.rdf" },
  { "a redirect", "/redirect/303?/file/a.rdf" },
}, function(path)
  graph.create(uri, turtle)
  graph.copy(uri, "http://e/expected")
  graph.clear(uri)
  graph.import { uri = uri, file = url .. path }
  assert(graph.equal(uri, "http://e/expected"))
  expectEqual(graph.infos(uri).source, url .. path)
end)

cases({
  { "not found", "/file/none.ttl", 404 },
  { "an error page that is valid Turtle", "/status/500/a.ttl", 500 },
  { "a cut-off download that is valid Turtle", "/cut/a.ttl", 0 },
  { "cut-off RDF/XML", "/cutchunked/a.rdf", 0 },
}, function(path, status)
  graph.create(uri, "<a> <b> <c> .")
  local before = { graph.list(), graph.triples(uri) }
  expectError(("error %d in trying to get %s"):format(status, url .. path),
    graph.import, { uri = uri, file = url .. path })
  expectEqual({ graph.list(), graph.triples(uri) }, before)
end)

test("both modules load in either order, and share the cookies", function()
  expectEqual(require("child")("require 'OrlaxStore' print(rdf._VERSION, Drovel._VERSION)"),
    "0.93.2\t1.21\n")
  require "Drovel"
  graph.import { uri = uri, file = url .. "/cookie?from=store", format = "ttl" }
  expectEqual(Drovel.getCookie(url), "from=store")
end)
