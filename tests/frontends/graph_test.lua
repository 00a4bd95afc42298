local store = require "scratch_store"
local childProcess = require "child_process"
local url = require("http_server").start()
local graph, base = rdf.graph, store.base

-- The graph's triples as sorted lines, without the base.
local function content(uri)
  local lines = {}
  for i, triple in ipairs(graph.triples(uri)) do
    lines[i] = table.concat(triple, " "):gsub(base, "")
  end
  table.sort(lines)
  return table.concat(lines, "; ")
end

local turtle = "<http://test/a> <http://test/b> <http://test/c> ."
local xml = [[<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
  xmlns:t="http://test/">
  <rdf:Description rdf:about="a"><t:b rdf:resource="c"/></rdf:Description></rdf:RDF>]]

local function served(name, text)
  scratch(name, text)
  return url .. "/file/" .. name
end

cases({
  {"TTL in capitals is Turtle", scratch("a.TTL", turtle)},
  {"nt is Turtle", scratch("a.nt", turtle)},
  {"owl is RDF/XML", scratch("a.owl", xml)},
  {"no extension is RDF/XML", scratch("a", xml)},
  {"the format beats the extension", scratch("b.xml", turtle), "Triples"},
  {"Turtle from a URL", served("c.ttl", turtle)},
  {"RDF/XML from a URL", served("c.rdf", xml)},
}, function(file, format)
  graph.create("g", "<old> <old> <old> .")
  expectEqual(select("#", graph.import {uri = "g", file = file, format = format}), 0)
  expectEqual(content "g", "a b c")
  expectEqual(graph.infos("g").source, file)
end)

test("the options of import", function()
  for _, file in ipairs {scratch "a.nt", scratch "a.owl"} do
    expectContains(printed(graph.import, {uri = "g", file = file, verbose = true, ontology = true}),
                   "SUCCESS: 1 triples inserted")
    expectEqual(graph.infos("g").type, "ontology")
    expectEqual(printed(graph.import, {uri = "g", file = file, verbose = 1}), "")
  end
  expectEqual(select("#", graph.import {uri = "g", file = scratch "a.nt", luaError = false}), 1)
  expectContains(graph.import {uri = "g", file = "/no.rdf", luaError = false},
                 "error parsing file: /no.rdf\nunable to open")
  expectContains(rdf.rules.import {uri = "r", file = "/no", luaError = false},
                 "error parsing file: /no\n")
end)

test("each change is committed", function()
  store.reset()
  local function step(f, ...)
    local result = f(...)
    pcall(graph.add, "none", "")  -- a rollback
    store.reopen()
    return result
  end
  step(graph.create, "g", "<a> <b> 1, 2 .")
  step(graph.add, "g", "<a> <b> 3 .")
  step(graph.retract, "g", "<a> <b> 1 .")
  expectEqual(content "g", "a b 2; a b 3")
  step(graph.copy, "g", "h")
  step(graph.update, {{"add", "g", "<x/a> <b> 4 ."}, {"retract", "h", "<a> <b> 2 ."}})
  expectEqual(step(graph.relocate, "g", "x/", "y/"), 1)
  step(graph.rename, "h", "i")
  expectEqual({content "g", content "i", graph.exists "h"},
              {"a b 2; a b 3; y/a b 4", "a b 3", false})
  step(graph.delete, "i")
  step(graph.add, "g", "[] <b> 5 .")
  step(graph.clear, "g")
  local info = graph.infos "g"
  expectEqual({content "g", info.tripleCount, info.blankCount, graph.exists "i"}, {"", 0, 0, false})
end)

test("infos, list and print", function()
  store.reset()
  rdf.nspace.set(base .. "g#", "gee")
  graph.import {uri = "f", file = scratch("two.ttl", "[] <b> 1, 2 .")}
  graph.rename("f", "g#")
  local list = graph.list()
  local stamp, defaultStamp = list[base .. "g#"].timeStamp, list[base].timeStamp
  assert(stamp:find "^%d%d%d%d%-%d%d%-%d%dT%d%d:%d%d:%d%dZ$")
  expectEqual(list, {
    [base] = {uri = base, source = "", tripleCount = 0, blankCount = 0, timeStamp = defaultStamp,
              DEFAULT_GRAPH = true},
    [base .. "g#"] = {uri = base .. "g#", source = scratch "two.ttl", tripleCount = 2,
                      blankCount = 1,
                      timeStamp = stamp, usualPrefix = "gee"},
  })
  expectEqual(graph.infos "g#", list[base .. "g#"])
  expectEqual(select("#", graph.infos "none"), 0)
  expectEqual(printed(graph.print),
    "Triples  | Time Stamp           | URI     (source)\n" ..
    "---------+----------------------+--------------------\n" ..
    "      0  | " .. defaultStamp .. " | " .. base .. "\n" ..
    "      2  | " .. stamp .. " | " .. base .. "g# (" .. scratch "two.ttl" .. ")\n")
  rdf.pragma("stampAsDate", false)
  expectEqual(os.date("!%Y-%m-%dT%H:%M:%SZ", graph.infos("g#").timeStamp), stamp)
  rdf.pragma("stampAsDate", true)
end)

test("triplesTyped types the object only", function()
  graph.create("g", '_:s <b> "x"@en .')
  expectEqual(graph.triplesTyped "g", {{"_:s", base .. "b", {"x", "xsd:string", "en"}}})
end)

test("equal", function()
  graph.create("g", "_:x <b> _:y . _:y <b> 1 .")
  graph.create("h", "[] <b> [ <b> 1 ] .")
  graph.create("i", "[] <b> [], 1 .")
  expectEqual({graph.equal("g", "h"), graph.equal("g", "i")}, {true, false})
end)

cases({
  {"export prints Turtle", nil, nil, "@prefix"},
  {"export to nt", "out.NT", nil, "<http://test/c>.\n"},
  {"export to ttl", "out.ttl", nil, "@prefix"},
  {"export to owl", "out.owl", nil, "<rdf:RDF"},
  {"export in a format", "out.nt", "XML", "<rdf:RDF"},
}, function(name, format, part)
  graph.create("g", turtle)
  local text = printed(graph.export, {uri = "g", file = name and scratch(name), format = format})
  expectContains(name and readFile(scratch(name)) or text, part)
  assert(not name or text == "")
end)

test("compact RDF/XML", function()
  assert(not printed(graph.export, {uri = "g", format = "xml"}):find "ENTITY")
  expectContains(printed(graph.export, {uri = "g", format = "xml", compact = 1}), "ENTITY")
  assert(not printed(graph.export, {uri = "g", format = "xml", compact = "1"}):find "ENTITY")
end)

test("a refused export leaves the file as it was", function()
  local file = scratch("precious.txt", "precious")
  expectError("unknown export format ''\nallowed format are 'xml','triples','turtle'",
              graph.export, {uri = "g", file = file})
  expectError("unknown graph: none", graph.export, {uri = "none", file = file, format = "xml"})
  expectEqual(readFile(file), "precious")
end)

local exports = scratch "exports"
shell("mkdir " .. exports)
local function exported(name) return exports .. "/" .. name end
local function exportsDirectory() return (shell("cd " .. exports .. " && stat -c '%n %a %F' *")) end

-- The readers take any bytes, but no document may hold a text that is not UTF-8.
cases({
  {"a property that RDF/XML cannot name", graph, "<a> <urn:isbn:123> 1 .", "xml",
   "RDF/XML cannot name the property <urn:isbn:123>"},
  {"a character that XML cannot hold", graph, '<a> <b> "x", "\\u0001" .', "xml",
   "XML cannot hold the character U+0001"},
  {"a literal that is not UTF-8, in RDF/XML", graph, '<a> <b> "x", "\255" .', "xml",
   "XML cannot hold a text that is not UTF-8"},
  {"a literal that is not UTF-8, in N-Triples", graph, '<a> <b> "x", "\255" .', "triples",
   "N-Triples cannot hold a text that is not UTF-8"},
  {"an IRI that is not UTF-8, in Turtle", graph, "<a> <b> <c>, <\255> .", "turtle",
   "Turtle cannot hold a text that is not UTF-8"},
  {"a namespace that is not UTF-8, in Turtle", graph, "@prefix e: <http://\255/> . e:a e:b e:c .",
   "turtle", "Turtle cannot hold a text that is not UTF-8"},
  {"a literal that is not UTF-8, in rule text", rdf.rules, '<p>(?a, "\255") :- <q>(?a, ?b) .',
   "datalog", "Rule text cannot hold a text that is not UTF-8"},
  {"a variable that is not UTF-8, in rule text", rdf.rules,
   "{ ?a <q> ?b\255 } => { ?a <p> ?b\255 }", nil, "Rule text cannot hold a text that is not UTF-8"},
}, function(functions, text, format, message)
  functions.create("refused", text)
  scratch("exports/old", "precious")
  local before = exportsDirectory()
  expectError(message, functions.export, {uri = "refused", file = exported "old", format = format})
  expectEqual({readFile(exported "old"), exportsDirectory()}, {"precious", before})
end)

test("a rule set whose IRI is not UTF-8 is refused", function()
  rdf.rules.create("refused\255", "<p>(?a, ?b) :- <q>(?a, ?b) .")
  scratch("exports/old", "precious")
  expectError("Rule text cannot hold a text that is not UTF-8",
              rdf.rules.export, {uri = "refused\255", file = exported "old"})
  expectEqual(readFile(exported "old"), "precious")
end)

test("a rule export that fails writes nothing to the standard output", function()
  rdf.rules.create("refused", '<p>(?a, "\255") :- <q>(?a, ?b) .')
  rdf.close()
  local output = childProcess(([[
    require "OrlaxStore"
    rdf.open {file = %q, uri = "", poolSize = 64}
    io.stderr:write(select(2, pcall(rdf.rules.export, {uri = "http://test/refused"})))]]):format(
    store.file))
  store.reopen()
  expectEqual(output, "Rule text cannot hold a text that is not UTF-8")
end)

test("an export replaces the file whole, through a link, and keeps its permissions", function()
  graph.create("g", turtle)
  scratch("exports/old", ("precious\n"):rep(100))
  shell("cd " .. exports .. " && chmod 600 old && ln -s old link")
  graph.export {uri = "g", file = exported "link", format = "triples"}
  expectEqual({readFile(exported "old"), exportsDirectory()},
              {"<http://test/a>  <http://test/b>  <http://test/c>.\n",
               "link 777 symbolic link\nold 600 regular file\n"})
  shell("rm " .. exported "link")
end)

-- A failed export makes no file, neither at the end of the link nor where the path names one.
test("an export through a link that leads nowhere yet makes the file and keeps the link", function()
  graph.create("g", turtle)
  graph.create("refused", '<a> <b> "\255" .')
  shell("cd " .. exports .. " && ln -s new dangling")
  local before = exportsDirectory()
  for _, name in ipairs {"dangling", "fresh"} do
    expectError("N-Triples cannot hold a text that is not UTF-8",
                graph.export, {uri = "refused", file = exported(name), format = "triples"})
  end
  expectEqual(exportsDirectory(), before)
  graph.export {uri = "g", file = exported "dangling", format = "triples"}
  local kinds = shell("cd " .. exports .. " && stat -c '%n %F' dangling new")
  expectEqual({readFile(exported "new"), kinds},
              {"<http://test/a>  <http://test/b>  <http://test/c>.\n",
               "dangling symbolic link\nnew regular file\n"})
  shell("rm " .. exported "dangling" .. " " .. exported "new")
end)

test("an export through a loop of links is refused, and a long name is no trouble", function()
  graph.create("g", turtle)
  shell("cd " .. exports .. " && ln -s one two && ln -s two one")
  expectError("could not open '" .. exported "one" .. "' for writing",
              graph.export, {uri = "g", file = exported "one", format = "triples"})
  expectEqual((shell("cd " .. exports .. " && stat -c '%n %F' one two")),
              "one symbolic link\ntwo symbolic link\n")
  shell("rm " .. exported "one" .. " " .. exported "two")
  local long = exported(("n"):rep(250) .. ".nt")
  for _ = 1, 2 do graph.export {uri = "g", file = long} end
  expectEqual(readFile(long), "<http://test/a>  <http://test/b>  <http://test/c>.\n")
  os.remove(long)
end)

test("an export never replaces a file that a store holds", function()
  graph.create("g", turtle)
  expectError("could not open '" .. store.file .. "' for writing",
              graph.export, {uri = "g", file = store.file, format = "triples"})
  graph.create("h", turtle)
  store.reopen()
  assert(graph.exists "g" and graph.exists "h")
end)

test("an export to the standard output leaves it the file that it was", function()
  graph.create("g", turtle)
  graph.create("refused", '<a> <b> "\255" .')
  rdf.close()
  local output = scratch("output", "")
  local messages = childProcess(([[
    require "OrlaxStore"
    rdf.open {file = %q, uri = "", poolSize = 64}
    local export = {uri = "http://test/refused", file = "/dev/stdout", format = "triples"}
    io.stderr:write(select(2, pcall(rdf.graph.export, export)))
    rdf.graph.export {uri = "http://test/g", file = "/dev/stdout", format = "triples"}
    io.write("and after it\n")]]):format(store.file), "exec >> '" .. output .. "' &&")
  store.reopen()
  expectEqual({messages, readFile(output)},
              {"N-Triples cannot hold a text that is not UTF-8",
               "<http://test/a>  <http://test/b>  <http://test/c>.\nand after it\n"})
end)

test("an export to the standard output, a pipe, comes whole after what was printed", function()
  -- The C library holds back what goes into a pipe, and a failed export adds nothing there.
  local lines = {}
  for n = 1, 2000 do lines[n] = '<a> <b> "written before the failure, ' .. n .. '" .' end
  graph.create("late", table.concat(lines, "\n") .. '\n<a> <b> "\255" .')
  graph.create("g", turtle)
  rdf.close()
  -- The standard error goes into the same pipe, after what is held back of the output.
  local outputs = {}
  for _, file in ipairs {"/dev/stdout", "/dev/stderr"} do
    outputs[#outputs + 1] = childProcess(([[
      require "OrlaxStore"
      rdf.open {file = %q, uri = "", poolSize = 64}
      io.write "before\n"
      local export = {uri = "http://test/late", file = %q, format = "triples"}
      assert(not pcall(rdf.graph.export, export))
      rdf.graph.export {uri = "http://test/g", file = %q, format = "triples"}
      io.write "after\n"]]):format(store.file, file, file))
  end
  -- A device that takes nothing.
  local refused = childProcess(([[
    require "OrlaxStore"
    rdf.open {file = %q, uri = "", poolSize = 64}
    local export = {uri = "http://test/g", file = "/dev/stdout", format = "triples"}
    io.stderr:write(select(2, pcall(rdf.graph.export, export)))]]):format(store.file),
    "exec > /dev/full &&")
  store.reopen()
  local document = "before\n<http://test/a>  <http://test/b>  <http://test/c>.\nafter\n"
  expectEqual({outputs, refused}, {{document, document}, "could not write to '/dev/stdout'"})
end)

-- A directory with the modules, where `prepare` has run, for scripts of another user.
local function sharedDirectory(prepare)
  local directory = shell("mktemp -d"):match("[^\n]+")
  finally(function() shell("chmod -R u+w '" .. directory .. "'; rm -rf '" .. directory .. "'") end)
  local library = rdf.path "OrlaxStore"
  shell(("cd '%s' && chmod 755 . && mkdir -m 755 lib && mkdir -m 777 data && " ..
         "cp '%sOrlaxStore.so' '%sDrovel.so' lib && %s"):format(
         directory, library, library, prepare))
  return directory
end

local isRoot = shell("id -u") == "0\n"

-- What `code` prints, run as nobody where this is root, else as this user, with the modules of
-- `directory` and a store that holds the graphs g and refused. `directory` is its global too. The
-- document of refused fails only after more than the first buffer of it has been written.
local function runAsAnotherUser(directory, code)
  local script = scratch("another.lua", ([[
    require "OrlaxStore"
    directory = %q
    rdf.open {file = directory .. "/data/s.db", uri = "http://test/", initIndex = 8192}
    rdf.graph.create("g", "<a> <b> <c> .")
    local lines = {}
    for n = 1, 2000 do lines[n] = '<a> <b> "written before the failure, ' .. n .. '" .' end
    rdf.graph.create("refused", table.concat(lines, "\n") .. '\n<a> <b> "\255" .')
    %s
    rdf.close()]]):format(directory, code))
  shell("chmod 644 '" .. script .. "' && cp '" .. script .. "' '" .. directory .. "'")
  local user = isRoot and "setpriv --reuid=nobody --regid=nogroup --clear-groups "
  local output, status = shell(("%senv LD_PRELOAD='%s' LUA_CPATH='%s/lib/?.so' lua5.1 '%s'"):format(
    user or "", os.getenv("LD_PRELOAD") or "", directory, directory .. "/another.lua"))
  assert(status == 0, output)
  return output
end

test("an export where the file cannot be replaced writes over it in place, once whole", function()
  -- In a directory that may not be written, and in a sticky one, where only the owner of a file
  -- may rename over it. Root may do both, so the export runs as nobody, into a file there that
  -- it may write but not read, and which only root may read back.
  if not isRoot then skip("root, to export as nobody and read back a file that may not be read") end
  local directory = sharedDirectory(
    "mkdir ro && seq 1000 > ro/old && chmod 666 ro/old && chmod 555 ro && " ..
    "mkdir -m 1777 sticky && seq 2000 > sticky/old && chmod 222 sticky/old")
  local function export(graph)
    return runAsAnotherUser(directory, ([[
      for _, place in ipairs {"ro", "sticky"} do
        local export = {uri = %q, file = directory .. "/" .. place .. "/old", format = "triples"}
        print(select(2, pcall(rdf.graph.export, export)))
      end]]):format(graph))
  end
  local function state(place)
    return {readFile(directory .. "/" .. place .. "/old"),
            (shell("cd '" .. directory .. "/" .. place .. "' && stat -c '%n %a' $(ls -A)"))}
  end
  expectEqual(export "refused", ("N-Triples cannot hold a text that is not UTF-8\n"):rep(2))
  local function numbers(last) return (shell("seq " .. last)) end
  expectEqual({state "ro", state "sticky"},
              {{numbers(1000), "old 666\n"}, {numbers(2000), "old 222\n"}})
  expectEqual(export "g", "\n\n")
  local document = "<http://test/a>  <http://test/b>  <http://test/c>.\n"
  expectEqual({state "ro", state "sticky"}, {{document, "old 666\n"}, {document, "old 222\n"}})
end)

test("an export follows links as the kernel does, which may refuse one planted there", function()
  -- Where links in sticky directories are protected, root may not follow one there that nobody
  -- made, and the export must not either.
  local directory =
    sharedDirectory("mkdir -m 1777 sticky && mkdir -m 700 own && printf mine > own/file")
  local planted, file = directory .. "/sticky/out.nt", directory .. "/own/file"
  runAsAnotherUser(directory, ("os.execute('ln -s %s %s')"):format(file, planted))
  local refused = select(2, shell(": >> '" .. planted .. "'")) ~= 0
  graph.create("g", turtle)
  local ok, message = pcall(graph.export, {uri = "g", file = planted, format = "triples"})
  expectEqual({ok, message, readFile(file)},
              refused and {false, "could not open '" .. planted .. "' for writing", "mine"}
                      or {true, nil, "<http://test/a>  <http://test/b>  <http://test/c>.\n"})
end)

test("an export into a directory that may be written but not read replaces the file", function()
  -- Its other hard link keeps the old content, which a write in place would change.
  local directory =
    sharedDirectory("mkdir wo && printf old > wo/file && chmod 666 wo/file && " ..
                    "ln wo/file wo/other && chmod 333 wo")
  runAsAnotherUser(directory, [[
    rdf.graph.export {uri = "g", file = directory .. "/wo/file", format = "triples"}]])
  expectEqual({readFile(directory .. "/wo/file"), readFile(directory .. "/wo/other")},
              {"<http://test/a>  <http://test/b>  <http://test/c>.\n", "old"})
end)

test("rule sets", function()
  store.reset()
  local file = scratch("a.rules", "<p>(?a, ?b) :- <q>(?a, ?b), not <r>(?a, ?b) .")
  rdf.rules.import {uri = "a", file = file}
  rdf.rules.create("b", "{ ?a <q> ?b } => { ?b <q> ?a } { ?a <q> ?b } => { ?a <p> ?b }")
  local a, b = unpack(rdf.rules.list())
  expectEqual(a, {uri = base .. "a", nbrules = 1, withNegation = true, timeStamp = a.timeStamp})
  expectEqual(b, {uri = base .. "b", nbrules = 2, withNegation = false, timeStamp = b.timeStamp})
  expectContains(printed(rdf.rules.print),
    "     Time Stamp      |Negation|rules| URI     (source)\n" ..
    "---------------------+--------+-----+--------------------\n" ..
    a.timeStamp .. " | true   |   1 | " .. base .. "a\n" ..
    b.timeStamp .. " | false  |   2 | " .. base .. "b\n")

  rdf.rules.export {uri = "a", file = scratch "out", format = "datalog"}
  local text = readFile(scratch "out")
  expectContains(text, "# URI = " .. base .. "a\n# fileName = \n\n")
  expectContains(text, ":-")
  rdf.close()
  expectContains(childProcess(([[
    require "OrlaxStore" print = nil
    rdf.open {file = %q, uri = "", poolSize = 64}
    rdf.rules.export {uri = "a", format = "Datalog"}]]):format(store.file)), "=>")
  store.reopen()
end)

test("namespaces", function()
  expectEqual({rdf.nspace.prefix "http://n/", select("#", rdf.nspace.prefix "http://n/")}, {nil, 1})
  rdf.nspace.set("http://n/", "one")
  rdf.nspace.set("http://n/", "two")
  pcall(graph.add, "none", "")  -- a rollback
  expectEqual(rdf.nspace.prefix "http://n/", "two")
  local list = rdf.nspace.list()
  expectEqual({list["http://n/"], list["http://xmlns.com/foaf/0.1/"]}, {"two", "foaf"})
end)
