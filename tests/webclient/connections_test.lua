-- Connections, flags, credentials, cookies, proxies and TLS.

require "Drovel"
local child = require "child"
local servers = require "http_server"
local url, other = servers.start(), servers.start()
local byName = url:gsub("127.0.0.1", "localhost")

local function body(client, target)
  local status, text = client:GET(target)
  assert(status == 200, text)
  return text
end

local function header(client, target, name)
  return body(client, target):match("\n" .. name:gsub("%-", "%%-") .. ": ([^\n]*)")
end

test("a connection lasts while host and port stay the same", function()
  local client = Drovel.new()
  local first = body(client, url .. "/peer")
  expectEqual(body(client, url .. "/peer"), first)
  body(client, other .. "/peer")
  assert(body(client, url .. "/peer") ~= first)
end)

test("flags are listed, and apply from the next connection on", function()
  local client = Drovel.new()
  expectEqual(client:flag(), "DONT_CACHE ")
  body(client, url .. "/echo")
  client:flag("redirect", false)
  client:flag("reload", true)
  expectEqual(header(client, url .. "/redirect/302?/echo", "Pragma"), nil)
  expectEqual({ client:GET(other .. "/redirect/302?/echo") },
    { 302, "error 302 for URI=/redirect/302?/echo" })
  expectEqual(header(client, other .. "/echo", "Cache-Control"), "no-cache")
  client:flag("secure", true)
  expectEqual(client:flag(), "DONT_CACHE RELOAD SECURE NO_AUTO_REDIRECT ")
  expectEqual({ client:GET(url .. "/echo") }, { 0, "SSL connect error" })
  client:flag("cache", true)
  client:flag("redirect", true)
  expectEqual(client:flag(), "RELOAD SECURE ")
end)

test("credentials go to the server, and follow no redirect to another", function()
  local client = Drovel.new()
  expectEqual(client:GET(other .. "/private"), 401)
  client:user("ann", "s:cret")
  expectEqual(body(client, url .. "/redirect/302?/private"), "welcome")
  for _, elsewhere in ipairs { byName, other } do
    expectEqual(header(client, url .. "/redirect/302?" .. elsewhere .. "/echo", "Authorization"), nil)
  end
end)

test("one jar holds the cookies of scripts and of servers, for every client", function()
  local function cookies(text)
    local list = {}
    for cookie in (text or ""):gmatch("[^; ]+") do list[#list + 1] = cookie end
    table.sort(list)
    return table.concat(list, " ")
  end
  local function expectCookies(target, expected)
    expectEqual(cookies(Drovel.getCookie(target)), expected)
    expectEqual(cookies(header(Drovel.new(), target, "Cookie")), expected)
  end

  expectCookies(url .. "/echo", "")
  body(Drovel.new(), url .. "/cookie?a=server;HttpOnly")
  Drovel.setCookie(url, { b = "2", c = "" })
  Drovel.setCookie(url .. "/echo/in/page", "d", "4")
  Drovel.setCookie(url, "e", "5; path=/echo/in")
  Drovel.setCookie(url, "foreign", "6; domain=localhost")
  expectCookies(url .. "/echo", "a=server b=2 c=")
  expectCookies(url .. "/echo/in/deeper", "a=server b=2 c= d=4 e=5")
  expectCookies(url .. "/echo/inn", "a=server b=2 c=")
  expectCookies(byName .. "/echo/in/", "")

  Drovel.setCookie(url, "a", "script")
  body(Drovel.new(), url .. "/cookie?b=server")
  Drovel.setCookie(url, "c", "; expires=Thu, 01 Jan 1998 00:00:00 GMT")
  expectCookies(url .. "/echo", "a=script b=server")
end)

test("cookies keep to their domain and to TLS", function()
  Drovel.setCookie("http://example.org/", "host", "1")
  Drovel.setCookie("https://example.org/", "narrow", "3; secure")
  Drovel.setCookie("https://in.example.org/", "wide", "2; secure; domain=example.org")
  expectEqual(Drovel.getCookie("http://EXAMPLE.org"), "host=1")
  expectEqual(Drovel.getCookie("https://www.example.org/"), "wide=2")
  expectEqual(Drovel.getCookie("https://anexample.org/"), "")
  expectEqual(Drovel.getCookie("no URL"), "")
end)

test("a cookie with attributes replaces, or deletes, one that had none", function()
  local page = "http://shop.test/a;b/page"
  Drovel.setCookie(page, "id", "1")
  Drovel.setCookie(page, "id", "2; max-age=1000")
  expectEqual(Drovel.getCookie(page), "id=2")
  Drovel.setCookie(page, "id", "; max-age=0")
  expectEqual(Drovel.getCookie(page), "")
end)

cases({
  { "a cookie of two lines", "line break or NUL in the cookie", "a", "1\r\nX-Added: 1" },
  { "a name that is two cookies", "invalid cookie name or value", "a=1; b", "2" },
  { "a table with a boolean", "invalid cookkie table", { a = true } },
  { "neither name nor table", "string expected, got boolean", true },
}, function(message, ...) expectError(message, Drovel.setCookie, url, ...) end)

local function requestLine(client, target) return body(client, target):match("[^\n]*") end

test("a proxy gets every request but those for the hosts that bypass it", function()
  local client = Drovel.new { proxy = other:match("//(.*)"), proxyBypass = "*.test; localhost" }
  expectEqual(requestLine(client, "http://far.invalid/a"), "GET http://far.invalid/a")
  expectEqual(requestLine(client, byName .. "/echo"), "GET /echo")
  expectEqual(requestLine(Drovel.new { proxy = other }, url .. "/echo"), "GET " .. url .. "/echo")
end)

test("without a proxy of its own a client takes the environment's", function()
  expectContains(child("print(Drovel.new():GET 'http://far.invalid/a')", "http_proxy=" .. other),
    "200\tGET http://far.invalid/a")
end)

test("https needs a trusted certificate for the right host", function()
  local certificate, key = scratch("certificate.pem"), scratch("key.pem")
  local output, status = shell(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 " ..
    "-nodes -subj /CN=test -addext subjectAltName=IP:127.0.0.1 -out '%s' -keyout '%s'"):format(
    certificate, key))
  assert(status == 0, output)
  local secure = servers.start(certificate, key) .. "/file/page"
  scratch("page", "private")
  local function trusting(code) return child(code, "CURL_CA_BUNDLE= SSL_CERT_FILE=" .. certificate) end
  local get = "print(Drovel.new():GET '%s')"
  local refused = "SSL peer certificate or SSH remote key was not OK"

  expectEqual({ Drovel.new():GET(secure) }, { 0, refused })
  expectEqual(trusting(get:format(secure)), "200\tprivate\n")
  expectEqual(trusting(get:format(url .. "/redirect/302?" .. secure)), "200\tprivate\n")
  expectEqual(trusting(get:format(secure:gsub("127.0.0.1", "localhost"))), "0\t" .. refused .. "\n")
end)
