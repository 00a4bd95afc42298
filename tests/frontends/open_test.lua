local store = require "scratch_store"
local childProcess = require "child_process"
local otherThread = assert(package.loadlib(..., "otherThread"))

local function source(options) return show(options):gsub('"([%a]+)"=', "%1=") end

test("the library exports the documented names and no other", function()
  local library = rdf.path "OrlaxStore" .. "OrlaxStore.so"
  expectEqual(shell("nm -D --defined-only -j '" .. library .. "' | LC_ALL=C sort | xargs"),
    "OrlaxDB_close OrlaxDB_exec OrlaxDB_freeMem OrlaxDB_lua_State OrlaxDB_open OrlaxDB_sparql " ..
    "OrlaxDB_update SetApacheHandlers luaopen_OrlaxStore tstore_close tstore_lua_open " ..
    "tstore_version\n")
end)

test("the module loads beside Drovel, in either order, and opens nothing", function()
  for _, loads in ipairs {"require 'Drovel' require 'OrlaxStore'",
                          "require 'OrlaxStore' require 'Drovel'"} do
    expectEqual(childProcess(loads ..
                  " print(rdf.isOpen(), rdf.path 'db', rdf._VERSION, rdf._DESCRIPTION)"),
                "false\t\t0.93.2\tOrlax RDF storage\n")
  end
end)

test("open with a table returns false, and leaves an open store alone", function()
  rdf.close()
  expectEqual({rdf.open(store.options {truncate = true, safe = true, writeThrough = true})},
              {false})
  rdf.graph.create("kept", "<a> <b> <c> .")
  expectEqual({rdf.open(store.options {truncate = true})}, {false})
  store.reopen {truncate = 1, poolSize = "512"}
  assert(rdf.isOpen() and rdf.graph.exists "kept")
  expectEqual(rdf.path "db", store.file)
end)

test("open with a configuration file", function()
  scratch("conf.lua", "database = " .. source(store.options()) ..
                      " database.file = confPath .. 'other.db'")
  local directory = shell("realpath '" .. scratch "" .. "'"):match "[^\n]+" .. "/"
  for _, name in ipairs {"", "./sub/../conf.lua", scratch "conf.lua"} do
    local code = "print(rdf.open %q, rdf.path 'db', appPath == rdf.path 'loader')"
    expectEqual(childProcess("require 'OrlaxStore' " .. code:format(name),
                             "cd '" .. directory .. "' && mkdir -p sub &&"),
                "true\t" .. directory .. "other.db\ttrue\n")
  end
  expectContains(shell("ls " .. rdf.path "loader"), "lua5.1")
end)

cases({
  {"no file", {uri = store.base}, "expected string field file into table argument 1"},
  {"no uri", {file = store.file}, "expected string field uri into table argument 1"},
  {"no number", store.options {poolSize = "many"}, "number expected, got string"},
  {"a size that would wrap", store.options {quantum = 2 ^ 32}, "quantum out of range"},
  {"no directory", store.options {file = scratch "none/a.db"}, "database parameters error"},
  {"a relative base", store.options {truncate = true, uri = "a/b"}, "database parameters error"},
  {"no path", store.options {sparqlFunctions = {true}}, "sparqlFunctions is a table of dll path"},
  {"no library", store.options {sparqlFunctions = {"/no.so"}},
   "couldn't load sparqlFunction '/no.so'"},
  {"no argument", nil, "string expected, got nil"},
  {"no configuration", "/no.lua", "error reading config file: /no.lua"},
  {"no database table", scratch("a.lua", "database = 1"),
   "no 'database' table global variable in config file: " .. scratch "a.lua"},
  {"a bad database table", scratch("b.lua", "database = {file = '/none/a.db', uri = ''}"),
   "database parameters error in config file: " .. scratch "b.lua"},
}, function(argument, message)
  rdf.close()
  expectError(message, rdf.open, argument)
  expectEqual(otherThread "rdf.close() print(rdf.isOpen())", "false\n")
end)

test("the initial index shapes only a new store", function()
  store.reopen {truncate = true}
  rdf.graph.create("kept", "<a> <b> <c> .")
  store.reopen {initIndex = 600000000}
  assert(rdf.graph.exists "kept")
  rdf.close()
  for _, options in ipairs {store.options {initIndex = 600000000, truncate = true},
                            store.options {initIndex = 600000000, file = scratch "new.db"}} do
    expectError("database parameters error", rdf.open, options)
  end
  store.reopen()
  assert(rdf.graph.exists "kept")
end)

test("the init file runs in the caller's state", function()
  store.reopen {truncate = true,
                initFile = scratch("init.lua", "rdf.graph.create('g', '<a> <b> 1 .') ran = true")}
  assert(ran and rdf.graph.exists "g")
end)

test("an init file may fail, or close the store", function()
  expectEqual(select(2, pcall(store.reopen, {initFile = scratch("init.lua", "error('100%s', 0)")})),
              "100%s")
  expectContains(otherThread "print(rdf.stats())", "USED")
  store.reopen {initFile = scratch("init.lua", "rdf.close()")}
  expectEqual(otherThread "rdf.close() print(rdf.isOpen())", "false\n")
end)

cases({
  {"a script that just ends closes the store", ""},
  {"os.exit closes the store", "os.exit(0)"},
}, function(ending)
  rdf.close()
  childProcess("require 'OrlaxStore' rdf.open" .. source(store.options {truncate = true}) ..
               " rdf.graph.create('g', '<a> <b> 1 .') " .. ending, "ASAN_OPTIONS=detect_leaks=0")
  local dirtyFlag = readFile(store.file):sub(5, 8)
  expectEqual(dirtyFlag, "\0\0\0\0")
  store.reopen()
  assert(rdf.graph.exists "g")
end)

test("every store function refuses a closed store", function()
  rdf.close()
  local function refuses(f, ...) expectError("database not opened", f, ...) end
  for _, functions in ipairs {rdf.graph, rdf.rules, rdf.nspace} do
    for name, f in pairs(functions) do
      local takesTable = name == "import" or name == "export" or name == "update"
      refuses(f, takesTable and {uri = "a", file = "b"} or "a", "b", "c")
    end
  end
  for _, f in ipairs {rdf.stats, rdf.sparql2table, rdf.sparql2tableTyped, rdf.update,
                      rdf.sparql "q"} do
    refuses(f, "q")
  end
  refuses(rdf.sparql, "q", "print")
  expectError("string expected", rdf.graph.delete)
end)

test("pragmas belong to one thread", function()
  rdf.pragma("NAMESPACES", 2.7)
  rdf.pragma("langage", "fr")
  rdf.pragma("printLangage")
  rdf.pragma("stampAsDate", false)
  expectEqual(printed(rdf.pragma), "namespaces=\t2 (automatic: find if possible)\nlangage=\tfr\n" ..
                                   "printLangage=\tfalse\nstampAsDate=\tfalse\n")
  expectEqual(otherThread "rdf.pragma()", "namespaces=\t0 (standard)\nlangage=\t\n" ..
                                          "printLangage=\ttrue\nstampAsDate=\ttrue\n\n")
  expectError("0,1,2 allowed", rdf.pragma, "namespaces", 3)
  expectError("unknown pragma 'other'", rdf.pragma, "Other")
  rdf.pragma("namespaces", "none")
  expectContains(printed(rdf.pragma), "0 (standard)")
end)

test("help and path", function()
  assert(printed(rdf.help):find "^open{%.%.args%.%.}\n\t\t")
  expectError("unknown option 'DB'", rdf.path, "DB")
end)
