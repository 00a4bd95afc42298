-- Starts the real httpd with the built module, and talks to it with curl.
--
-- Everything that the server's workers touch is in the scratch directory: under root they run as
-- another user, who may be unable to reach the checkout.

local httpd = {}

httpd.PROGRAM = "/usr/sbin/apache2"
httpd.LIBRARIES = os.getenv("LUA_CPATH"):match("^(.*)/%?%.so$")
httpd.CURL = "curl -q --noproxy '*' --globoff --silent --show-error"
-- The server keeps much until it exits, and a child that has changed its user cannot be scanned.
httpd.ENVIRONMENT = ("env ASAN_OPTIONS=detect_leaks=0 LD_PRELOAD=%s "):format(
  os.getenv("LD_PRELOAD") or "")

function httpd.quote(text) return "'" .. text:gsub("'", [['\'']]) .. "'" end
local quote = httpd.quote

function httpd.encode(text)
  return (text:gsub("[^%w]", function(c) return ("%%%02X"):format(c:byte()) end))
end

-- The output of a shell command that has to succeed.
function httpd.run(command)
  local output, status = shell(command)
  if status ~= 0 then error(command .. "\n" .. output, 2) end
  return output
end
local run = httpd.run

function httpd.exists(path)
  local file = io.open(path)
  return file ~= nil and file:close()
end

function httpd.waitUntil(what, condition)
  local deadline = os.time() + 120
  while not condition() do
    assert(os.time() < deadline, "gave up waiting until " .. what)
    shell("sleep 0.05")
  end
end

-- Calls start(port), which gives the server's complaint if it fails, until a port was free. The
-- ports are below those that the system hands out to clients.
function httpd.onFreePort(start)
  while true do
    local port = 20000 + tonumber(run("od -An -N2 -tu2 /dev/urandom")) % 12000
    local complaint = start(port)
    if not complaint then return port end
    assert(complaint:find("Address already in use"), complaint)
  end
end

-- xmllint's value of an XPath expression in a document, which must be well-formed.
function httpd.xpath(document, expression)
  local file = quote(scratch("answer.xml", document))
  return (run("xmllint --noent --xpath " .. quote(expression) .. " " .. file):gsub("\n$", ""))
end

-- {status=, type=, body=} for a URL; the rest are curl's arguments.
function httpd.fetch(url, ...)
  local command = {httpd.CURL, "-w '%{http_code} %{content_type}' -o", quote(scratch("body", ""))}
  for _, argument in ipairs{url, ...} do command[#command + 1] = quote(argument) end
  local status, type = run(table.concat(command, " ")):match("^(%d+) (.*)$")
  return {status = tonumber(status), type = type, body = readFile(scratch("body"))}
end

httpd.DONE = {status = 200, type = "text/plain", body = ""}

function httpd.errorReply(message, status)
  return {status = status or 400, type = "text/plain", body = "OrlaxDB error\n" .. message}
end

-- For a message of which only a part is certain.
function httpd.expectErrorReply(reply, part)
  expectEqual({status = reply.status, type = reply.type, body = reply.body:match(".-\n")},
              httpd.errorReply(""))
  expectContains(reply.body, part)
end

local Server = {}
Server.__index = Server

-- $DIR, $LIB and $PORT are filled in, also in the directives of a test.
local BASE = [[
ServerRoot "$DIR"
ServerName orlax.test
Listen 127.0.0.1:$PORT
PidFile httpd.pid
DefaultRuntimeDir .
ErrorLog error.log
User www-data
Group www-data
LoadModule mpm_event_module /usr/lib/apache2/modules/mod_mpm_event.so
LoadModule authz_core_module /usr/lib/apache2/modules/mod_authz_core.so
LoadModule orlaxdb_module "$LIB/orlaxdb_mod.so"
ServerLimit 1
ThreadsPerChild 64
MaxRequestWorkers 64
DocumentRoot "$DIR/pages"
<Location /store>
  SetHandler orlax-db-handler
</Location>
<Files *.lhtml>
  SetHandler orlax-luapage-handler
</Files>
<Files *.lua>
  SetHandler orlax-lua-handler
</Files>
]]

httpd.SMALL_STORE = [[
OrlaxRoot "$LIB"
OrlaxFilename "$DIR/data/test.db"
OrlaxDefaultURI http://store.test/
OrlaxPoolsize 4096
OrlaxInitindex 8192
OrlaxQuantum 1048576
]]

local serverCount = 0

-- A server that is not started yet, with a directory of its own.
function httpd.new(directives)
  serverCount = serverCount + 1
  local name = "server" .. serverCount
  local self = {name = name, directory = scratch(name), directives = directives}
  setmetatable(self, Server)
  run(("mkdir -m 755 %s && cd %s && chmod 755 .. && mkdir -m 777 data pages"):format(
    quote(self.directory), quote(self.directory)))
  self:write("pages/run.lua", "assert(loadstring(apache.datas().code))()")
  finally(function() self:stop() end)
  return self
end

-- A running server with a small store and the further directives.
function httpd.start(directives)
  return httpd.new(httpd.SMALL_STORE .. (directives or "")):start()
end

function Server:path(name) return self.directory .. "/" .. name end

function Server:write(name, content)
  run("chmod 644 " .. quote(scratch(self.name .. "/" .. name, content)))
  return self:path(name)
end

-- The output and the exit status of httpd with this server's configuration.
function Server:control(options)
  local values = {DIR = self.directory, LIB = httpd.LIBRARIES, PORT = self.port or 80}
  local file = self:write("httpd.conf", ((BASE .. self.directives):gsub("%$(%u+)", values)))
  return shell(httpd.ENVIRONMENT .. httpd.PROGRAM .. " -f " .. quote(file) .. " " .. options)
end

function Server:start()
  httpd.onFreePort(function(port)
    self.port = port
    local output, status = self:control("-k start")
    return status ~= 0 and output
  end)
  httpd.waitUntil("httpd runs", function() return self:isRunning() end)
  return self
end

function Server:isRunning() return httpd.exists(self:path("httpd.pid")) end

function Server:log() return readFile(self:path("error.log")) end

function Server:signal(name)
  run("kill -" .. name .. " " .. readFile(self:path("httpd.pid")):match("%d+"))
end

-- Fails if a child has crashed, except by the SIGKILL of a test.
function Server:stop()
  if not self:isRunning() then return end
  self:signal("TERM")
  httpd.waitUntil("httpd has stopped", function() return not self:isRunning() end)
  local log = self:log():gsub("exit signal Killed", "")
  for _, sign in ipairs{"exit signal", "Sanitizer", "runtime error", "did not exit"} do
    assert(not log:find(sign), log)
  end
end

function Server:url(target) return "http://127.0.0.1:" .. self.port .. target end

function Server:fetch(target, ...) return httpd.fetch(self:url(target), ...) end

function Server:query(text, ...) return self:fetch("/store?query=" .. httpd.encode(text), ...) end

function Server:update(text)
  return self:fetch("/store?update", "--data-urlencode", "sparql=" .. text)
end

function Server:uploadTurtle(uri, text)
  expectEqual(self:fetch("/store?upload", "--form-string", "uri=" .. uri, "-F", "format=turtle",
                         "-F", "rdf=@" .. scratch("upload.ttl", text)), httpd.DONE)
end

function Server:triples(uri)
  return self:fetch("/store?format=triples&graph=" .. httpd.encode(uri)).body
end

-- What the Lua code prints when the server runs it.
function Server:lua(code)
  local reply = self:fetch("/run.lua", "--data-urlencode", "code=" .. code)
  assert(reply.status == 200, reply.body)
  return reply.body
end

-- The whole answer to bytes that curl would not send, after which the client has no more to say.
function Server:exchange(bytes)
  local client = [[
import socket, sys
connection = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
connection.sendall(sys.stdin.buffer.read())
connection.shutdown(socket.SHUT_WR)
sys.stdout.buffer.write(connection.makefile("rb").read())]]
  local input = quote(scratch("raw", bytes))
  return run(("python3 -c %s %d < %s"):format(quote(client), self.port, input))
end

return httpd
