local httpd = require "httpd"
local errorReply = httpd.errorReply

-- One worker, so that each request meets whatever the one before has left in its thread.
local server = httpd.new(httpd.SMALL_STORE .. [[
ThreadsPerChild 1
MaxRequestWorkers 1
LoadModule alias_module /usr/lib/apache2/modules/mod_alias.so
LoadModule auth_basic_module /usr/lib/apache2/modules/mod_auth_basic.so
LoadModule authn_core_module /usr/lib/apache2/modules/mod_authn_core.so
LoadModule authn_file_module /usr/lib/apache2/modules/mod_authn_file.so
LoadModule authz_user_module /usr/lib/apache2/modules/mod_authz_user.so
Alias /private "$DIR/pages"
<Location /private>
  AuthType Basic
  AuthName test
  AuthUserFile passwords
  Require valid-user
</Location>
]])
server:write("passwords", "ann:" .. httpd.run("openssl passwd -apr1 secret"))
server:start()

local function page(body, status)
  return {status = status or 200, type = "text/html; charset=utf-8", body = body}
end

local function failedPage(before, message)
  return {status = 400, type = "text/plain",
          body = before .. "OrlaxDB error\nError in script: " .. message}
end

local LONG = ("x"):rep(100000)

cases({
  {"blocks are replaced by what they print", "A<?lua print(1, nil) ?>B?>", page("A1\tnil\nB?>")},
  {"blocks share their globals", "<?lua n = 2 return 1 ?><?lua?>-<?lua print(n) ?>", page("-2\n")},
  {"requests do not", "<?lua print(n) ?>", page("nil\n")},
  {"a page without a block", "%s\0<?xml ?>", page("%s\0<?xml ?>")},
  {"an empty page", "", {status = 200, type = "text/html", body = ""}},
  {"a late block sets the status", LONG .. "<?lua apache.setStatus(410) ?>\0.",
   page(LONG .. "\0.", 410)},
  {"a syntax error", "A<?lua print(1) ?>B<?lua ) ?>C",
   failedPage("A1\nB", "script:1: unexpected symbol near ')'")},
  {"an error after much text", LONG .. "<?lua print(1) error('%s', 0) ?>", failedPage(LONG, "%s")},
  {"an error that is no text", "<?lua error{} ?>",
   failedPage("", "(error object is a table value)")},
  {"a block that is not closed", "A<?lua password = 1", failedPage("", "a block is not closed")},
}, function(text, reply)
  server:write("pages/test.lhtml", text)
  expectEqual(server:fetch("/test.lhtml"), reply)
end)

local function script(code, target, ...)
  server:write("pages/test.lua", code)
  return server:fetch(target or "/test.lua", ...)
end

test("a script sets its content type and status", function()
  expectEqual(script("print('a')"), {status = 200, type = "", body = "a\n"})
  expectEqual(script("apache.setContent('text/' .. 'csv') collectgarbage() apache.setStatus(201)"),
              {status = 201, type = "text/csv", body = ""})
  expectEqual(script(""), {status = 200, type = "text/html", body = ""})
end)

cases({
  {"a script that fails sends only the error", "print('a')\nerror('%s')", "test.lua:2: %s"},
  {"setContent needs a text", "apache.setContent{}", "bad argument #1 to 'setContent'"},
  {"setStatus needs a number", "apache.setStatus('ok')", "bad argument #1 to 'setStatus'"},
}, function(code, message)
  httpd.expectErrorReply(script(code), message)
end)

test("a missing file and a directory are not found", function()
  httpd.run("mkdir -m 755 " .. httpd.quote(server:path("pages/folder.lua")))
  for _, name in ipairs{"missing.lhtml", "missing.lua", "folder.lua"} do
    expectEqual(server:fetch("/" .. name),
                errorReply("file not found: " .. server:path("pages/" .. name), 404))
  end
end)

-- The value of a Lua expression in a request.
local function evaluate(expression, ...)
  local reply = script(([[
    local fields = {}
    for key, value in pairs(%s) do fields[#fields + 1] = ("[%%q]=%%q"):format(key, value) end
    print("return {" .. table.concat(fields, ",") .. "}")]]):format(expression), ...)
  assert(reply.status == 200, reply.body)
  return assert(loadstring(reply.body))()
end

local BYTES = "a\0b\r\n--\r\n\255"

cases({
  {"the request's fields",
   "{h = apache.host, f = apache.filename, m = apache.method, u = apache.uri, r = apache.root()}",
   {"/te%73t.lua/more?a", "-X", "PUT"},
   {h = "127.0.0.1", f = server:path("pages/test.lua"), m = "PUT", u = "/test.lua/more",
    r = server:path("pages/")}},
  {"no authentication", "{apache.authentication()}", {"/test.lua", "-u", "ann:secret"}, {}},
  {"authentication, under an alias", "{apache.authentication()}",
   {"/private/test.lua", "-u", "ann:secret"}, {["1"] = "ann", ["2"] = "Basic"}},
  {"args", "apache.args()", {"/test.lua?a=1&b=x%00+y&a=2&c"}, {a = "1", b = "x\0 y", c = ""}},
  {"no args", "apache.args()", {"/test.lua"}, {}},
  {"headers", "apache.headers()",
   {"/test.lua", "-H", "Host: h", "-H", "User-Agent:", "-H", "Empty;", "-H", "X-A: 1"},
   {Host = "h", Accept = "*/*", ["X-A"] = "1"}},
  {"datas, URL-encoded and asked for twice", "apache.datas() and apache.datas()",
   {"/test.lua", "-d", "a=1&b=%26"}, {a = "1", b = "&"}},
  {"datas, multipart", "apache.datas()",
   {"/test.lua", "-F", "text=1\r\n2", "-F", "file=@" .. scratch("bytes", BYTES)},
   {text = "1\r\n2", file = BYTES}},
  {"no datas without POST", "apache.datas()", {"/test.lua", "-X", "PUT", "-d", "a=1"}, {}},
  {"no datas without a form", "apache.datas()",
   {"/test.lua", "-H", "Content-Type: text/plain", "-d", "a=1"}, {}},
}, function(expression, request, expected)
  expectEqual(evaluate(expression, unpack(request)), expected)
end)

test("a malformed form is an error of the script", function()
  local reply = script("apache.datas()", "/test.lua", "-H",
                       "Content-Type: multipart/form-data; boundary=B", "--data-binary", "--B\r\n")
  httpd.expectErrorReply(reply, "test.lua:1: malformed multipart/form-data")
end)

test("Lua code and the store handler share the store, which is opened again when closed", function()
  server:lua[[rdf.graph.create("urn:g", "<urn:a> <urn:b> <urn:c> .") rdf.close()]]
  expectEqual(server:triples("urn:g"), "<urn:a>  <urn:b>  <urn:c>.\n")
  expectEqual(server:lua[[print(rdf.sparql("SELECT ?s FROM <urn:g> { ?s ?p ?o }")())]], "urn:a\n")
end)

test("a pragma ends with its request", function()
  local query = "ASK { ?s rdfs:label ?o }"
  server:lua(("rdf.pragma('namespaces', 1) rdf.sparql2table(%q)"):format(query))
  expectContains(server:query(query).body, "unknown prefix")
end)
