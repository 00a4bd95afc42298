-- What the request methods send, and what they make of the answer.

require "Drovel"
local url = require("http_server").start()
local echo = url .. "/echo"

local bytes = {}
for i = 1, 5000 do bytes[i] = string.char(i * 7 % 256) end
bytes = table.concat(bytes)
scratch("bytes", bytes)
scratch("empty", "")

-- The request that /echo got, without its Host header.
local function sent(status, text)
  expectEqual(status, 200)
  return (text:gsub("Host: [^\n]*\n", ""))
end

local agent = "User-Agent: ORLAXDB agent\n"

cases({
  { "GET", "GET /echo?a=%20b\n" .. agent .. "\n", "GET", echo .. "?a=%20b#right here" },
  { "a blank in the path", "GET /echo/a%20b\n" .. agent .. "\n", "GET", echo .. "/a b" },
  { "a table for the URL", "GET /echo\n" .. agent .. "Referer: http://r/\nAccept: text/x\n\n",
    "GET", { url = echo, referer = "http://r/", types = "text/x" } },
  { "POST of a text", "POST /echo\n" .. agent .. "Content-Type: text/plain\nContent-Length: 3\n\na\0b",
    "POST", echo, "a\0b" },
  { "POST of a form", "POST /echo\n" .. agent .. "Content-Type: application/x-www-form-urlencoded\n"
    .. "Content-Length: 22\n\na%3D%26=1%2B1%20%3B%25", "POST", echo, { ["a=&"] = "1+1 ;%" } },
  { "PUT", "PUT /echo\n" .. agent .. "Content-Type: a/b\nContent-Length: 3\n\na\0b",
    "PUT", echo, "a/b", "a\0b" },
  { "PUT keeps its body when redirected",
    "PUT /echo\n" .. agent .. "Content-Type: a/b\nContent-Length: 2\n\nxy",
    "PUT", url .. "/redirect/302?/echo", "a/b", "xy" },
  { "POST of a number", "POST /echo\n" .. agent .. "Content-Length: 0\n\n", "POST", echo, 5 },
}, function(expected, method, ...)
  local client = Drovel.new()
  expectEqual(sent(client[method](client, ...)), expected)
end)

test("a form has all its pairs", function()
  local _, body = Drovel.new():POST(url .. "/body", { a = 1, b = "2" })
  assert(body == "a=1&b=2" or body == "b=2&a=1", body)
end)

test("of a request only the content type stays with the client", function()
  local client = Drovel.new { userAgent = "" }
  client:POST({ url = echo, referer = "http://r/", types = "text/x" }, "secret")
  expectEqual(sent(client:GET(echo)), "GET /echo\nContent-Type: text/plain\n\n")
  client:PUT(echo, "a/b", "secret")
  expectEqual(sent(client:POST(echo)), "POST /echo\nContent-Type: a/b\nContent-Length: 0\n\n")
end)

local cut = "Transferred a partial file"

cases({
  { "a body", "/file/bytes", 200, bytes },
  { "a chunked body", "/chunked/bytes", 200, bytes },
  { "an empty body", "/file/empty", 200, "" },
  { "not found", "/none?a=b", 404, "error 404 for URI=/none?a=b" },
  { "only 200 is success", "/status/201/bytes", 201, "error 201 for URI=/status/201/bytes" },
  { "a cut body", "/cut/bytes", 0, cut },
  { "cut chunks", "/cutchunked/bytes", 0, cut },
  { "cut headers", "/cutheaders", 0, cut },
  { "a redirect", "/redirect/301?/file/bytes", 200, bytes },
  { "endless redirects", "/redirect/302", 0, "Number of redirects hit maximum amount" },
  { "a redirect to a file", "/redirect/302?file://" .. scratch("bytes"), 0, "Unsupported protocol" },
  { "a redirect to ftp", "/redirect/302?ftp://127.0.0.1:1/", 0, "Unsupported protocol" },
}, function(path, status, text)
  local client, chunks = Drovel.new(), {}
  expectEqual({ client:GET(url .. path) }, { status, text })

  local results = { client:GET(url .. path, function(chunk) chunks[#chunks + 1] = chunk end) }
  expectEqual(results, { status, status ~= 200 and text or nil })
  if status == 200 then
    expectEqual({ #chunks, table.concat(chunks) }, { math.ceil(#text / 1024), text })
  end
end)

test("POST with a chunk function, and a body that is larger than any buffer", function()
  local body, chunks = bytes:rep(500), {}
  expectEqual({ Drovel.new():POST(url .. "/redirect/307?/body", body,
    function(chunk) chunks[#chunks + 1] = chunk end) }, { 200 })
  assert(table.concat(chunks) == body)
end)

local injected = "x\r\nX-Added: 1"

cases({
  { "a file", "Unsupported protocol", "GET", "file://" .. scratch("bytes") },
  { "no URL", "URL using bad/illegal format or missing URL", "GET", "" },
  { "nobody listens", "Couldn't connect to server", "GET", "http://127.0.0.1:1/" },
  { "two lines as URL", "line break or NUL in the URL", "GET", echo .. "/" .. injected },
  { "two lines as referer", "line break or NUL in the Referer header",
    "GET", { url = echo, referer = injected } },
  { "two lines as types", "line break or NUL in the Accept header",
    "GET", { url = echo, types = "x\ny" } },
  { "two lines as content type", "line break or NUL in the Content-Type header",
    "PUT", echo, injected, "" },
}, function(message, method, ...)
  local client = Drovel.new()
  expectEqual({ client[method](client, ...) }, { 0, message })
  expectEqual(sent(client:GET(echo)), "GET /echo\n" .. agent .. "\n")
end)

cases({
  { "no url field", "expected string field url into table argument 2", "GET", {} },
  { "a number as URL", "first parameter must be the url(string) or a table", "GET", 5 },
  { "no chunk function", "function expected, got nil", "GET", echo, nil, nil, "more" },
  { "no chunk function for POST", "function expected, got string", "POST", echo, "", "f" },
  { "a form value that cannot be sent", "form keys and values", "POST", echo, { a = "1", b = {} } },
  { "PUT without a body", "string expected", "PUT", echo, "a/b" },
  { "no triple function", "no triples callback", "GETtriples", echo },
  { "an unknown flag", "unknown flag Cache", "flag", "Cache", true },
  { "a flag without a boolean", "boolean expected", "flag", "cache", 1 },
  { "expandNS without a boolean", "boolean expected", "expandNS" },
}, function(message, method, ...)
  local client = Drovel.new()
  expectError(message, client[method], client, ...)
end)

test("clients that cannot make requests", function()
  expectError("line break or NUL in the user agent", Drovel.new, { userAgent = injected })
  local client = Drovel.parser()
  expectError("a parser cannot make requests", client.GET, client, echo)
  client:close()
  client:close()
  for name, method in pairs(getmetatable(client)) do
    if name ~= "close" and not name:match("^__") then
      expectError("http Client expected", method, client)
    end
  end
  expectError("_WEBCLIENT expected", client.GET, io.stdout, echo)
end)

scratch("doc", '<rdf:RDF xmlns:e="e:">' .. ('<e:T/>'):rep(1000) .. '</rdf:RDF>')

for _, method in ipairs { "GET", "GETXML", "GETtriples" } do
  local function request(callback)
    local client = Drovel.new()
    client:expandNS(false)
    return client, pcall(client[method], client, url .. "/file/doc", function() callback(client) end)
  end

  test(method .. ": an error in the callback ends the request and is raised as it is", function()
    local failure, calls = {}, 0
    local client, ok, raised = request(function() calls = calls + 1 error(failure) end)
    assert(not ok and raised == failure and calls == 1)
    expectEqual({ client:GET(url .. "/file/bytes") }, { 200, bytes })
  end)

  test(method .. ": the callback may close the client", function()
    local client, ok, status = request(function(client) client:close() end)
    expectEqual({ ok, status }, { true, 200 })
    expectError("http Client expected", client.flag, client)
  end)

  test(method .. ": the callback may use the client", function()
    local inner
    local _, ok, status = request(function(client)
      inner = inner or { client:GET(url .. "/file/bytes") }
    end)
    expectEqual({ ok, status, inner }, { true, 200, { 200, bytes } })
  end)
end

test("a body of 200 MB streams in constant memory", function()
  local output = require("child")([[
    local function peak() return io.open("/proc/self/status"):read("*a"):match("VmHWM:%s*(%d+)") end
    local client, url, size, elements = Drovel.new(), "]] .. url .. [[/big/", 0, 0
    client:GET(url .. 1)
    local before = peak()
    client:GET(url .. 200, function(chunk) size = size + #chunk end)
    client:GETXML(url .. 50, function() elements = elements + 1 end)
    print(size, elements, peak() - before < 20000)
  ]], "ASAN_OPTIONS=quarantine_size_mb=1")
  expectEqual(output, "200000007\t50001\ttrue\n")
end)
