-- URLs, times, directories and the UTF-8 check.

expectEqual({ require("Drovel")._VERSION, Drovel._DESCRIPTION },
  { "1.21", "Drovel retrieving/parsing web files" })

local base = "http://h/a/b?q#f"

cases({
  { "encode", { "aZ0!$'()*+,-._%20%2F%7E%00%C3%A9" }, "encode", "aZ0!$'()*+,-._ /~\0\195\169" },
  { "all parts", { { scheme = "http", authority = "h", path = "/a/b", query = "q", fragment = "f" } },
    "urlParse", base },
  { "absent and empty parts", { { authority = "", query = "" } }, "urlParse", "//?" },
  { "join texts", { "http://h/c#g" }, "urlJoin", base, "../c#g" },
  { "join tables", { "http://h/c?x#y" },
    "urlJoin", { scheme = "http", authority = "h" }, { path = "c", query = "x", fragment = "y" } },
  { "uriBuild does nothing", {}, "uriBuild", { scheme = "http" } },
  { "the first second", { "1970-01-01T00:00:00Z" }, "time", 0 },
  { "a time beyond 32 bits", { "2100-01-01T00:00:00Z" }, "time", 4102444800 },
  { "a time before 1970", { "1969-12-31T00:00:00Z" }, "time", -86400 },
  { "the time that is none", { "invalid date" }, "time", -1 },
  { "a time out of range", { "invalid date" }, "time", 1e18 },
}, function(expected, name, ...) expectEqual({ Drovel[name](...) }, expected) end)

test("the time is now unless one is given", function()
  local before = Drovel.time(os.time() - 1)
  assert(before <= Drovel.time() and Drovel.time() <= Drovel.time(os.time() + 1))
end)

cases({
  { "a bad base", "arg1: URI must be a splited table or a string", "urlJoin", true, "a" },
  { "a bad reference", "arg2: URI must be a splited table or a string", "urlJoin", base },
  { "no directory", "bad pattern (you could use wildcard characters * and ?)", "dirent", "/no/such" },
}, function(message, name, ...) expectError(message, Drovel[name], ...) end)

local tree = scratch("tree")
shell(("mkdir -p %s/a/b && cd %s && touch top.x.ttl a/README a/b/deep.ttl && ln -s .. a/b/up")
  :format(tree, tree))

cases({
  { "files", { "/top.x.ttl" } },
  { "all files", { "/a/README", "/a/b/deep.ttl", "/top.x.ttl" }, "r" },
  { "filtered files", { "/a/b/deep.ttl", "/top.x.ttl" }, "r?", ".ttl" },
  { "no file passes", {}, "r", "TTL" },
  { "directories", { "/a" }, "d", "unused" },
}, function(expected, ...)
  local paths = Drovel.dirent(tree, ...)
  for i, path in ipairs(paths) do paths[i] = path:sub(#tree + 1) end
  table.sort(paths)
  expectEqual(paths, expected)
end)

test("directories come after their content, and links are not entered", function()
  expectEqual(Drovel.dirent(tree, "dr"), { tree .. "/a/b/up", tree .. "/a/b", tree .. "/a" })
end)

test("split paths", function()
  expectEqual(Drovel.dirent(tree, "s"), { { volume = "", dir = tree .. "/", name = "top.x", ext = "ttl" } })
  expectEqual(Drovel.dirent(tree .. "/a", "s"),
    { { volume = "", dir = tree .. "/a/", name = "README", ext = "" } })
end)

test("checkUTF8 reports each file below a directory once", function()
  local verdicts = {
    empty = { "", "OK" },
    bom = { "\239\187\191", "BOM OK" },
    badAfterBom = { "\239\187\191\255", "BOM " },
    almostBom = { "\239\187A", "" },
    acrossBlocks = { "a" .. ("\240\159\152\128"):rep(3000), "OK" },
    cutShort = { ("a"):rep(4094) .. "\226\130", "" },
    overlong = { "\192\128", "" },
    surrogate = { "\237\160\128", "" },
    noCharacter = { "\239\191\190", "" },
  }
  shell(("mkdir -p %s && cd %s && ln -s .. up && mkfifo pipe"):format(scratch("utf/in"), scratch("utf/in")))
  local expected = {}
  for name, case in pairs(verdicts) do
    expected[#expected + 1] = case[2] .. "\t" .. scratch("utf/in/" .. name, case[1])
  end
  expected[#expected + 1] = "OK\t" .. scratch("utf/in/empty")

  local lines = {}
  local code = "Drovel.checkUTF8 '%s' Drovel.checkUTF8 '%s' Drovel.checkUTF8 '/no/such'"
  for line in require("child")(code:format(scratch("utf/"), scratch("utf/in/empty"))):gmatch("[^\n]+") do
    lines[#lines + 1] = line
  end
  table.sort(lines)
  table.sort(expected)
  expectEqual(lines, expected)
end)
