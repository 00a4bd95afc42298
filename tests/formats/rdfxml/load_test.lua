-- RDF/XML into the store.

require "scratch_store"
local documents = require "documents"
local graph, uri = rdf.graph, documents.base

local function import(document, options)
  options = options or {}
  options.uri, options.file = options.uri or uri, scratch("doc.rdf", documents.text(document))
  return graph.import(options)
end

local function expectTriples(triples)
  local turtle = ""
  for prefix, namespace in pairs(documents.prefixes) do
    turtle = turtle .. ("@prefix %s: <%s> .\n"):format(prefix, namespace)
  end
  graph.create("http://expected/", turtle .. triples:gsub("%S[^\n]*", "%0 ."))
  assert(graph.equal(uri, "http://expected/"), show(graph.triples(uri)))
end

cases(documents.valid, function(document, triples)
  import(document)
  expectTriples(triples)
end)

local function expectRefusal(document, message)
  import "<rdf:Description rdf:about='#s' e:p='before'/>"
  expectContains(import(document, { luaError = false }), "\n" .. message)
  expectTriples 'doc:s e:p "before"'
end

cases(documents.refused, expectRefusal)

test("a term that the store cannot hold fails the load", function()
  expectRefusal("<e:T/>\n<e:T><e:p>" .. ("x"):rep(20000) .. "</e:p></e:T>", "Semantic error at line 3\t")
end)

test("a load fills in the graph's record and records the prefixes", function()
  local report = printed(import, "<e:T xmlns:new='http://new/'/><e:T/>", { verbose = true, ontology = true })
  assert(report:find("^\tcreation = .*\nSUCCESS: 2 triples inserted"), report)
  local info = graph.infos(uri)
  expectEqual({ info.source, info.type, info.tripleCount, info.blankCount },
    { scratch("doc.rdf"), "ontology", 2, 2 })
  expectEqual(rdf.nspace.prefix "http://new/", "new")
end)

cases({
  { "a missing file", "unable to open '/no/such'", "/no/such", uri },
  { "a file that cannot be read", "File read error", "/", uri },
  { "no graph URI", "error in graph URI (RFC 2396)", scratch("doc.rdf"), "" },
}, function(message, file, target)
  import "<e:T/>"
  expectError(message, graph.import, { uri = target, file = file })
  expectTriples "_:b1 rdf:type e:T"
end)
