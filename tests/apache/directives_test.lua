local httpd = require "httpd"
local errorReply, quote = httpd.errorReply, httpd.quote

local OPEN_FAILURE = errorReply("OrlaxDBopen failure, check parameters")
local TRIPLE = "<urn:a>  <urn:b>  <urn:c>.\n"

-- Runs body(server) and stops the server.
local function withServer(server, body)
  body(server:start())
  server:stop()
end

local function small(directives) return httpd.new(httpd.SMALL_STORE .. (directives or "")) end

local wrongLibrary = scratch("wrong")
httpd.run(("mkdir %s && cp %s %s"):format(quote(wrongLibrary),
  quote(httpd.LIBRARIES .. "/Drovel.so"), quote(wrongLibrary .. "/OrlaxStore.so")))

cases({
  {"no such root", "OrlaxRoot $DIR/none", "Bad OrlaxRoot parameter"},
  {"a root without the library", "OrlaxRoot data", "error in loading OrlaxStore.dll"},
  {"the loader's reason", "OrlaxRoot data", "/data/OrlaxStore.so: cannot open shared object file"},
  {"another library", 'OrlaxRoot "' .. wrongLibrary .. '"',
   "error in GetProcAddress of SetApacheHandlers"},
  {"a directive in a location", "<Location />\nOrlaxSafe 1\n</Location>", "OrlaxSafe not allowed"},
  {"a size beyond 32 bits", "OrlaxQuantum 4294967297", "OrlaxQuantum: error."},
  {"a negative size", "OrlaxPoolsize -1", "OrlaxPoolsize: error."},
}, function(directives, message)
  local output, status = httpd.new(directives):control("-t")
  expectEqual(status, 1)
  expectContains(output, message)
end)

test("each directive takes one argument", function()
  for name, usage in pairs{
    Root = "no dllName", Filename = "no filename", Initfile = "no filename", DefaultURI = "no URI",
    Truncate = "no true or false", Poolsize = "error", Initindex = "error", Quantum = "error",
    Safe = "error", Nobuffer = "error", Writethrough = "error"} do
    expectContains(httpd.new("Orlax" .. name):control("-t"),
                   ("takes one argument, Orlax%s: %s."):format(name, usage))
  end
end)

test("without OrlaxRoot", function()
  withServer(httpd.new(""), function(server)
    expectEqual(server:fetch("/store?infos"),
                {status = 200, type = "text/plain", body = "Unloaded OrlaxStore.dll"})
    expectEqual(server:fetch("/missing.lua").type, "text/html; charset=iso-8859-1")  -- httpd's own
  end)
end)

test("only the exact handler name counts, and HEAD opens no store", function()
  withServer(small("<Location /other>\nSetHandler orlax-db-handlers\n</Location>"), function(server)
    expectEqual(server:fetch("/other?infos").status, 404)
    local reply = server:fetch("/store?nothing", "--head")
    expectEqual({reply.status, reply.type}, {200, "text/plain"})
    expectEqual(httpd.exists(server:path("data/test.db")), false)
    assert(not server:log():find("child processes"), server:log())
  end)
end)

test("a virtual host starts from the defaults, but shares the one store", function()
  local deep = "data" .. ("/" .. ("d"):rep(100)):rep(3)
  local server = small([[
    <VirtualHost *>
      ServerName first.test
    </VirtualHost>
    <VirtualHost *>
      ServerName second.test
      OrlaxRoot ]] .. deep .. [[/lib
      OrlaxSafe false
    </VirtualHost>]])
  httpd.run(("mkdir -p %s && ln -s %s %s"):format(quote(server:path(deep)), quote(httpd.LIBRARIES),
                                                  quote(server:path(deep .. "/lib"))))
  withServer(server, function()
    server:uploadTurtle("urn:g", TRIPLE)
    expectContains(server:fetch("/store?infos", "-H", "Host: second.test").body,
                   "database file =\torlax.db\ndefaultURI =\t\t\n")
    expectEqual(server:fetch("/store?graph=urn:g", "-H", "Host: second.test").body, TRIPLE)
  end)
end)

cases({
  {"OrlaxTruncate is not turned off again", "OrlaxTruncate TRUE\nOrlaxTruncate false", false},
  {"OrlaxTruncate knows only true and 1", "OrlaxTruncate on", true},
}, function(directives, isKept)
  local server = small(directives)
  withServer(server, function() server:uploadTurtle("urn:g", TRIPLE) end)
  withServer(server, function() expectEqual(server:triples("urn:g") == TRIPLE, isKept) end)
end)

-- Prints the bytes of the child's write-protected memory, and the flags of the file that it locks.
local INSPECT = [[
  local function read(path) return io.open(path) and io.open(path):read("*a") or "" end
  local protected = 0
  for from, to in read("/proc/self/maps"):gmatch("(%x+)%-(%x+) r%-%-p 0+ 00:00 0 *\n") do
    protected = protected + tonumber(to, 16) - tonumber(from, 16)
  end
  for descriptor = 0, 99 do
    local info = read("/proc/self/fdinfo/" .. descriptor)
    if info:find("\nlock:") then print(protected, info:match("flags:%s*(%d+)")) end
  end]]

local function observe(directives)
  local server, seen = small(directives), {}
  withServer(server, function()
    seen.protected, seen.flags = server:lua(INSPECT):match("(%d+)\t(%d+)")
  end)
  local file = quote(server:path("data/test.db"))
  seen.indexSize = tonumber(httpd.run("od -An -j24 -N4 -tu4 " .. file))  -- of the first root
  return seen
end

test("the sizes and switches reach the store", function()
  local plain = observe("OrlaxSafe 1\nOrlaxSafe false\nOrlaxWritethrough 2")
  expectEqual({plain.protected, plain.indexSize}, {"0", 8192})

  local changed = observe("OrlaxSafe true\nOrlaxWritethrough 1\nOrlaxInitindex 16384k")
  assert(changed.protected ~= "0" and changed.flags ~= plain.flags, show(changed))
  expectEqual(changed.indexSize, 16384)

  local _, status = shell("dd if=/dev/null oflag=direct of=" .. quote(scratch("direct")))
  local canBypassCache = status == 0
  expectEqual(observe("OrlaxNobuffer True").flags ~= plain.flags, canBypassCache)
end)

test("the init file runs once, before any other request", function()
  local server = small("OrlaxInitfile $DIR/init.lua")
  server:write("init.lua", [[
    rdf.graph.create("urn:g", "")
    for i = 1, 50 do rdf.graph.add("urn:g", "<urn:a> <urn:b> [] .") end
    error("%s stops", 0)]])
  withServer(server, function()
    local answers = httpd.run(httpd.CURL .. " -Z --parallel-immediate --no-progress-meter" ..
                              (" " .. quote(server:url("/store?graph=urn:g"))):rep(8))
    expectEqual(select(2, answers:gsub("OrlaxDB error\n%%s stops", "")), 1)
    expectEqual(select(2, answers:gsub("<urn:a>", "")), 7 * 50)
  end)
end)

cases({
  {"a file that cannot be created", "OrlaxFilename $DIR/none/test.db",
   "Error 2: Failed to open database file\nNo such file or directory\n"},
  {"a base that is not absolute", "OrlaxDefaultURI relative"},
}, function(directives, reason)
  withServer(small(directives), function(server)
    expectEqual(server:fetch("/store?graphs"), OPEN_FAILURE)
    expectEqual(server:fetch("/run.lua"), OPEN_FAILURE)
    if reason then expectContains(server:log(), reason) end  -- at once, not when the child ends
  end)
end)

test("a second process is warned of, and leaves the store alone", function()
  withServer(small(), function(first)
    first:uploadTurtle("urn:g", TRIPLE)
    local file = first:path("data/test.db")
    local before = readFile(file)
    local second = small('ServerLimit 2\nOrlaxTruncate 1\nOrlaxFilename "' .. file .. '"')
    withServer(second, function()
      expectEqual(second:fetch("/store?graphs"), OPEN_FAILURE)
      expectEqual(select(2, second:log():gsub("Up to 2 child processes may run", "")), 1)
    end)
    assert(readFile(file) == before, "the file has changed")
  end)
end)

test("a damaged root is an error reply, each time", function()
  local server = small()
  withServer(server, function() server:fetch("/store?infos") end)
  local file = server:path("data/test.db")
  local content = readFile(file)
  local out = assert(io.open(file, "wb"))
  out:write((content:gsub("http://store.test/", "http_//store.test/")))
  out:close()
  withServer(server, function()
    for _ = 1, 2 do expectEqual(server:fetch("/store?graphs"), errorReply("root inconsistence")) end
  end)
end)
