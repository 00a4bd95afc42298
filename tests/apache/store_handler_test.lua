local httpd = require "httpd"
local DONE, errorReply, quote, xpath = httpd.DONE, httpd.errorReply, httpd.quote, httpd.xpath

local server = httpd.start("<Location /store/limited>\nLimitRequestBody 100\n</Location>")

local GRAPH = "http://ex.test/g"
local TRIPLE = '<http://ex.test/g#s>  <http://ex.test/g#p>  "a & b".\n'
local RDF_XML = [[<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
  xmlns="http://ex.test/g#"><rdf:Description rdf:about="#s"><p>a &amp; b</p></rdf:Description>
</rdf:RDF>]]
local NO_FORM = "' need multipart/form-data or application/x-www-form-urlencoded"

local function file(name, content) return "rdf=@" .. scratch(name, content) end

local function part(name, content)
  return ('--B\r\nContent-Disposition: form-data; name="%s"\r\n\r\n%s\r\n'):format(name, content)
end

local function multipart(name, body, boundary)
  return {"-H", "Content-Type: multipart/form-data; boundary=" .. (boundary or "B"),
          "--data-binary", "@" .. scratch(name, body)}
end

local TURTLE_FIELDS = part("uri", GRAPH) .. part("format", "turtle")

cases({
  {"Turtle in a file part", "upload",
   {"-F", "uri=" .. GRAPH, "-F", "format=turtle",
    "-F", file("a.ttl", TRIPLE) .. ";type=text/turtle; charset=utf-8"}},
  {"RDF/XML by default, in chunks", "UPLOAD",
   {"-H", "Transfer-Encoding: chunked", "-F", file("a.rdf", RDF_XML), "-F", "uri=" .. GRAPH}},
  {"a simple field of several lines, with a quoted boundary", "upload",
   multipart("lines", TURTLE_FIELDS .. part("rdf", "# --B\r\n" .. TRIPLE) .. "--B--", '"B"')},
  {"URL-encoded triples, longer than a term may be", "upload",
   {"-d", "format=triples&other=1&uri=" .. GRAPH,
    "--data-urlencode", "rdf=" .. ("# a comment\n"):rep(2000) .. TRIPLE}},
  {"URL-encoded RDF/XML", "upload", {"-d", "uri=" .. GRAPH, "--data-urlencode", "rdf=" .. RDF_XML}},
}, function(action, arguments)
  server:uploadTurtle(GRAPH, "<#old> <#old> <#old> .")
  expectEqual(server:fetch("/store?" .. action, unpack(arguments)), DONE)
  expectEqual(server:triples(GRAPH), TRIPLE)
end)

local UPDATE = "CLEAR GRAPH <" .. GRAPH .. ">\r\n" .. (" "):rep(20000) ..
               "INSERT DATA INTO <" .. GRAPH .. "> {" .. TRIPLE .. "}"
cases({
  {"an update, URL-encoded", "--data-urlencode", "sparql=" .. UPDATE},
  {"an update in a simple field", "--form-string", "sparql=" .. UPDATE},
  {"an update in a file part", "-F", "sparql=@" .. scratch("update", UPDATE)},
}, function(...)
  server:uploadTurtle(GRAPH, "<#old> <#old> <#old> .")
  expectEqual(server:fetch("/store?Update", ...), DONE)
  expectEqual(server:triples(GRAPH), TRIPLE)
end)

server:uploadTurtle(GRAPH, TRIPLE)

local OTHER = "<#x> <#y> <#z> .\n"

-- A commit that follows must not bring out anything that the refused request left behind.
local function expectUnchanged()
  expectEqual(server:update("INSERT DATA { <urn:a> <urn:b> <urn:c> }"), DONE)
  expectEqual(server:triples(GRAPH), TRIPLE)
end

cases({
  {"no GET action", "?a=%25s", {}, "unknown action for OrlaxDB GET: a=%25s"},
  {"no query string", "", {}, "unknown action for OrlaxDB GET: "},
  {"a POST without a query string", "", {"-d", "a"}, "unknown action for OrlaxDB POST: "},
  {"more than the action", "?upload&a", {"-d", "a"}, "unknown action for OrlaxDB POST: upload&a"},
  {"another method", "?graphs", {"-X", "PUT"}, "unknown method 'PUT' for OrlaxDB"},
  {"an unknown graph", "?graph=urn:%25n", {}, "unknown graph: urn:%n"},
  {"an unknown rule set", "?rule=urn:r", {}, "unknown rules resource: urn:r"},
  {"a long message", "?rule=" .. ("r"):rep(1500), {}, "unknown rules resource: " .. ("r"):rep(999)},
  {"an empty upload", "?upload", {"-d", ""}, "no content"},
  {"no rdf parameter", "?upload", {"-d", "format=turtle&uri=" .. GRAPH}, "no content"},
  {"an empty file", "?upload", multipart("empty", TURTLE_FIELDS .. part("rdf", "") .. "--B--"),
   "no content"},
  {"no content type", "?upload", {"-H", "Content-Type:", "-d", "a"}, "'upload" .. NO_FORM},
  {"no form", "?update", {"-H", "Content-Type: text/plain", "-d", "CLEAR"}, "'update" .. NO_FORM},
  {"an empty update", "?update", {"-d", "sparql="}, "'update" .. NO_FORM},
  {"no boundary", "?upload", multipart("a", "a", ""), "no multipart/form-data boundary"},
  {"an unknown part of an upload", "?upload",
   multipart("graph", TURTLE_FIELDS .. part("rdf", OTHER) .. part("graph", "") .. "--B--"),
   "multipart/form-data part='graph' unknown"},
  {"an unknown part of an update", "?update", {"-F", "sparql=CLEAR", "-F", "uri=a"},
   "multipart/form-data part='uri' unknown"},
  {"the first unknown part in the body", "?upload",
   {"-F", "zeta=1", "-F", "alpha=2", "-F", "uri=" .. GRAPH}, "multipart/form-data part='zeta' unknown"},
  {"an unknown part before a malformed one", "?update",
   multipart("unnamed", part("sparql", "CLEAR") .. part("zeta", "") ..
             "--B\r\nContent-Disposition: form-data\r\n\r\n\r\n--B--"),
   "multipart/form-data part='zeta' unknown"},
  {"no last delimiter", "?upload", multipart("open", TURTLE_FIELDS .. part("rdf", OTHER)),
   "malformed multipart/form-data"},
  {"no graph URI", "?upload", {"-F", "format=turtle", "-F", file("b.ttl", OTHER)},
   "URI of graph no specified\n"},
}, function(query, arguments, message)
  expectEqual(server:fetch("/store" .. query, unpack(arguments)), errorReply(message))
  expectUnchanged()
end)

local function upload(format, document)
  return {"-d", "format=" .. format .. "&uri=" .. GRAPH, "--data-urlencode", "rdf=" .. document}
end

cases({
  {"faulty Turtle", "upload", upload("turtle", OTHER .. "<#a> <#b> ."), "error al line: 2"},
  {"Turtle taken for RDF/XML", "upload", upload("Turtle", OTHER), "Parse error at line"},
  {"RDF/XML without a graph URI", "upload", {"-F", file("c.rdf", RDF_XML)}, "URI"},
  {"an error of the engine", "upload",
   upload("turtle", OTHER .. "<#a> <#b> <#" .. ("c"):rep(3000) .. "> ."), "long"},
  {"an update that fails half way", "update",
   {"--data-urlencode", "sparql=CLEAR GRAPH <" .. GRAPH .. "> INSERT DATA { no:a no:b no:c }"},
   "unknown prefix 'no"},
}, function(action, arguments, message)
  httpd.expectErrorReply(server:fetch("/store?" .. action, unpack(arguments)), message)
  expectUnchanged()
end)

local START = "format=turtle&uri=" .. GRAPH .. "&rdf=" .. httpd.encode(OTHER)
cases({
  {"a body shorter than announced", "Content-Length: 9999\r\n\r\n" .. START},
  {"a body without its last chunk",
   ("Transfer-Encoding: chunked\r\n\r\n%x\r\n%s\r\n"):format(#START, START)},
}, function(rest)
  local answer = server:exchange("POST /store?upload HTTP/1.1\r\nHost: h\r\n" ..
                                 "Content-Type: application/x-www-form-urlencoded\r\n" .. rest)
  expectContains(answer, "HTTP/1.1 400 ")
  expectContains(answer, "OrlaxDB error\nthe request body was cut off")
  expectUnchanged()
end)

test("a body beyond the server's limit", function()
  for _, header in ipairs{"Transfer-Encoding:", "Transfer-Encoding: chunked"} do
    local reply = server:fetch("/store/limited?upload", "-H", header, "-d", START .. ("+"):rep(100))
    assert(reply.status == 400 or reply.status == 413, show(reply))
    expectUnchanged()
  end
end)

local function expectTurtle(reply)
  expectEqual(reply.type, "text/turtle; charset=utf-8")
  expectContains(reply.body, "@prefix : <" .. GRAPH .. "> .\n")
  expectContains(reply.body, '\n\n<http://ex.test/g#s>  <http://ex.test/g#p>  "a & b" .\n')
end

local function expectTriples(reply)
  expectEqual(reply, {status = 200, type = "text/plain; charset=utf-8", body = TRIPLE})
end

local function expectRdfXml(reply)
  expectEqual(reply.type, "application/rdf+xml; charset=utf-8")
  expectContains(reply.body, 'rdf:about="&ns;s"')
  expectEqual(xpath(reply.body, "concat(//@*, ' ', //*[name() = 'ns:p'])"), GRAPH .. "#s a & b")
end

cases({
  {"format=turtle in any case", "&format=TURTLE", "application/rdf+xml", expectTurtle},
  {"format=triples", "&format=triples", "text/turtle", expectTriples},
  {"any other format", "&format=", "text/turtle", expectRdfXml},
  {"no Accept header", "", "", expectRdfXml},
  {"Turtle is preferred", "", "application/rdf+xml, text/turtle;q=0.1", expectTurtle},
  {"Accept names RDF/XML", "", "text/html, application/rdf+xml", expectRdfXml},
  {"Accept names neither", "", "*/*", expectTriples},
}, function(format, accept, expect)
  expect(server:fetch("/store?graph=" .. GRAPH .. format, "-H", "Accept:" .. accept))
end)

test("the actions have a fixed order", function()
  local expected = {graph = "unknown graph", query = "FULL REQUEST", graphs = "Graph in RDF store",
                    rules = "Rules in RDF store", rule = "unknown rules", infos = "version",
                    memory = "USED:"}
  local query = ""
  for action in ("memory infos rule rules graphs query graph"):gmatch("%a+") do
    query = query .. action .. "=x&"
    expectContains(server:fetch("/store?" .. query).body, expected[action])
  end
end)

test("a rule set is sent in its Datalog form", function()
  server:lua[[rdf.rules.create("urn:r", "{ ?x <urn:p> ?y } => { ?y <urn:q> ?x } .")]]
  expectEqual(server:fetch("/store?rule=urn:r"), {status = 200, type = "text/plain; charset=utf-8",
              body = "\n<urn:q>(?y,?x) :- \n\t<urn:p>(?x,?y).\n\n"})
end)

test("the information page answers while the store is locked", function()
  local pipe = server:path("data/pipe.ttl")
  local code = ("code=rdf.graph.import{uri = 'urn:slow', file = %q}"):format(pipe)
  httpd.run("mkfifo -m 666 " .. quote(pipe))
  -- The import opens the pipe under the exclusive lock, and then waits for its end.
  local import = httpd.CURL .. " --data-urlencode " .. quote(code) .. " " .. server:url("/run.lua")
  local ask = httpd.CURL .. " -m 60 " .. quote(server:url("/store?infos"))
  local page = httpd.run(
    ("%s & { %s; echo '<a> <b> <c> .' >&3; } 3> %s; wait"):format(import, ask, quote(pipe)))
  expectEqual(page, "OrlaxDB version =\t0.93.2\ndatabase file =\t" .. server:path("data/test.db") ..
                    "\ndefaultURI =\t\thttp://store.test/\ndatabase opened =\ttrue\n\n")
end)
