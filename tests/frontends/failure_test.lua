-- However an operation fails, it says why, frees the lock and leaves nothing to be committed.

local store = require "scratch_store"
local url = require("http_server").start()
local otherThread = assert(package.loadlib(..., "otherThread"))
local graph, rules = rdf.graph, rdf.rules

graph.create("g", '<a> <b> 1, "x", [] .')
graph.create("h", "<a> <b> 2 .")
graph.create("unnameable", "<a> <http://test/1> 2 .")
rules.create("r", "<p>(?a, ?b) :- <b>(?a, ?b) .")

local function snapshot()
  local graphs = graph.list()
  for uri, info in pairs(graphs) do info.triples = graph.triplesTyped(uri) end
  local namespaces = rdf.nspace.list()
  namespaces["http://commit/"] = nil
  return {graphs, rules.list(), namespaces}
end

local before, commits = snapshot(), 0

local new = "@prefix new: <http://new/> . new:a new:b [] . "
local long = ("x"):rep(3000)
local xml = [[<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
  xmlns:new="http://new/">
  <rdf:Description rdf:about="a"><new:b>1</new:b></rdf:Description>]]
scratch("whole.ttl", new:rep(100))

local function import(file, uri) return graph.import, {uri = uri or "g", file = file} end
local function update(entry) return graph.update, {{"add", "g", new}, entry} end

local function withPrint(replacement, f, ...)
  local realPrint = print
  print = replacement
  local _, message = pcall(f, ...)
  print = realPrint
  error(message, 0)
end

cases({
  {"a syntax error", "PARSE ERROR\n", graph.create, "g", new .. "<a> <b>"},
  {"a relative base", "xml:base error 'Relative URI'", graph.create, "g", new .. "@base <b> ."},
  {"an empty graph URI", "RFC 2396 error for graphURI creation", graph.create, "", new},
  {"a key that is too long", "PARSE ERROR", graph.create, "g", new .. "<a> <b> <" .. long .. "> ."},
  {"a graph URI that is too long", "too long", graph.create, long, new},
  {"a string that is too long", "too long", graph.add, "g",
   new .. '<a> <b> "' .. long:rep(6) .. '" .'},
  {"a bad addition", "PARSE ERROR:\n", graph.add, "g", new .. "u:a"},
  {"a bad retraction", "PARSE ERROR:\n", graph.retract, "g", "<a> <b> 1 . <a>"},
  {"an addition to no graph", "unknown graph: none", graph.add, "none", new},

  {"no Turtle file", "parsing file: /no.ttl\n", import "/no.ttl"},
  {"no RDF/XML file", "parsing file: /no.rdf\nunable to open '/no.rdf'", import "/no.rdf"},
  {"a read error", "parsing file: /\n", import "/"},
  {"RDF/XML that is cut short", "Parse error at line", import(scratch("cut.rdf", xml))},
  {"RDF/XML for an empty URI", "RFC 2396", import(scratch("a.rdf", xml .. "</rdf:RDF>"), "")},
  {"a missing URL", "error 404 in trying to get " .. url, import(url .. "/status/404/whole.ttl")},
  {"a download that is cut off", "error 0 in trying to get " .. url,
   import(url .. "/cut/whole.ttl")},
  {"a bad download", "parsing file: " .. url, import(url .. "/file/cut.rdf")},

  {"an entry that is no table", "expected table", update "add"},
  {"an unknown operation", "expected 'add' or 'retract'", update {"Add", "h", new}},
  {"an entry without URI", "expected string (uri)", update {"add"}},
  {"an entry without text", "expected turtle update datas", update {"add", "h"}},
  {"a bad entry", "PARSE ERROR FOR GRAPH: h\n", update {"add", "h", "<a>"}},

  {"deleting no graph", "unknown graph 'none'", graph.delete, "none"},
  {"clearing no graph", "unknown graph '%s'", graph.clear, "%s"},
  {"deleting the default graph", "default graph could be deleted", graph.delete, store.base},
  {"renaming the default graph", "default graph could be deleted", graph.rename, store.base, "i"},
  {"renaming no graph", "unknown source graph 'none'", graph.rename, "none", "i"},
  {"renaming onto a graph", "destination graph 'h' exists", graph.rename, "g", "h"},
  {"renaming to a URI that is too long", "too long", graph.rename, "g", long},
  {"copying no graph", "unknown source graph 'none'", graph.copy, "none", "h"},
  {"copying to a URI that is too long", "too long", graph.copy, "g", long},
  {"relocating no graph", "unknown graph none", graph.relocate, "none", "a", "b"},
  {"relocating to a prefix that is too long", "too long", graph.relocate, "g", "a", long},
  {"a prefix that is too long", "too long", rdf.nspace.set, "http://new/", long},
  {"the triples of no graph", "unknown graph none", graph.triples, "none"},
  {"comparing no graph", "unknown graph none", graph.equal, "g", "none"},

  {"bad rules", "PARSE ERROR\n", rules.create, "r", "@prefix new: <http://new/> . new:p(?a"},
  {"no rule file", "parsing file: /no\n", rules.import, {uri = "r", file = "/no"}},
  {"exporting no rules", "unknown rules resource: none", rules.export, {uri = "none"}},
  {"exporting nowhere", "could not open '/no/a.nt' for writing", graph.export,
   {uri = "g", file = "/no/a.nt"}},
  {"a full disk", "could not write to '/dev/full'", graph.export,
   {uri = "g", file = "/dev/full", format = "xml"}},
  {"a full disk for rules", "could not write to '/dev/full'", rules.export,
   {uri = "r", file = "/dev/full"}},
  {"what RDF/XML cannot hold", "http://test/1", graph.export, {uri = "unnameable", format = "xml"}},
  {"no print", "no print function", withPrint, nil, graph.export, {uri = "g"}},
  {"a print that fails", "no paper", withPrint, function() error "no paper" end, graph.print},

  {"a bad query", "SPARQL error ERROR: ", rdf.sparql2table, "SELECT"},
  {"a bad query to print", "ERROR: ", rdf.sparql, "SELECT", "print"},
  {"a bad query to iterate", "SPARQL error ERROR: ", rdf.sparql "SELECT"},
  {"iterating an ASK", "only SELECT or CONSTRUCT allowed for iterators",
   rdf.sparql "ASK { ?s ?p ?o }"},
  {"an unknown command", "unknown command 'Print'", rdf.sparql, "ASK { ?s ?p ?o }", "Print"},
  {"an unknown update command", "unknown command 'print'", rdf.update, "CLEAR GRAPH <g>", "print"},
  {"a bad update", "dont exists", rdf.update, "CLEAR GRAPH <g> DROP GRAPH <none>"},
}, function(message, f, ...)
  expectError(message, f, ...)
  commits = commits + 1
  otherThread("rdf.nspace.set('http://commit/', 'c" .. commits .. "')")
  expectEqual(snapshot(), before)
end)

test("the file is as it was, too", function()
  store.reopen()
  expectEqual(snapshot(), before)
end)
