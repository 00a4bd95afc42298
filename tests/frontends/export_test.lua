-- The ways in which an export takes the place of a file, each where it is taken: renamed over the
-- file, written over it in place, or streamed into it; and what it does where the kernel or the
-- file system lacks a feature, refuses a step, or is full.
--
-- Each row runs in a mount namespace of its own, as root, which may act as another user and mount
-- what the row needs. Its exports run in a process of their own, with a preloaded library that
-- fails the calls the row names, runs a command at a call, and records what the calls that decide
-- the way did.
require "OrlaxStore"
local faults = ...

-- What the rows need of this machine, and what a row does with it.
local NEEDS = {
  {"root, to act as another user, and the user nobody", "[ \"$(id -u)\" = 0 ] && id nobody"},
  {"mount namespaces, to mount", "unshare --mount sh -c 'mount -t tmpfs none /mnt'"},
  {"user namespaces", "unshare --user --map-root-user true"},
  {"loop devices", "unshare --mount sh -c 'truncate -s 8M /tmp/loop$$ && " ..
                   "mkfs.ext4 -q /tmp/loop$$ && mount -o loop /tmp/loop$$ /mnt; " ..
                   "status=$?; rm -f /tmp/loop$$; exit $status'"},
  {"setpriv, getfacl and setfacl", "command -v setpriv && command -v getfacl && " ..
                                   "command -v setfacl"},
  {"access lists where the rows run", "file=$(mktemp) && setfacl -m u:nobody:r \"$file\"; " ..
                                      "status=$?; rm \"$file\"; exit $status"},
  -- By which an export tells a file that it made through a link.
  {"birth times of files where the rows run", "file=$(mktemp) && birth=$(stat -c %W \"$file\") && " ..
                                             "rm \"$file\" && [ \"$birth\" != 0 ]"},
}
for _, need in ipairs(NEEDS) do
  if select(2, shell(need[2])) ~= 0 then skip("these exports need " .. need[1]) end
end

local DOCUMENT = "<http://test/a>  <http://test/b>  <http://test/c>.\n"
local UTF8_REFUSED = "N-Triples cannot hold a text that is not UTF-8"
local NOBODY, NOBODY_GROUP = shell("id -u nobody"):match("%d+"), shell("id -g nobody"):match("%d+")
-- Acts as nobody, in nobody's group alone.
local AS_NOBODY = "setpriv --reuid=" .. NOBODY .. " --regid=" .. NOBODY_GROUP .. " --clear-groups "

local function quote(text) return "'" .. text:gsub("'", [['\'']]) .. "'" end

-- The modules, the preloaded library and the exporting script, where any user may read them.
local directory = shell("mktemp -d"):match("[^\n]+")
finally(function() shell("rm -rf " .. quote(directory)) end)
local library = rdf.path "OrlaxStore"
assert(select(2, shell(("cd %s && chmod 755 . && mkdir lib && mkdir -m 777 data && cp %s %s %s lib")
  :format(quote(directory), quote(library .. "OrlaxStore.so"), quote(library .. "Drovel.so"),
          quote(faults)))) == 0)

-- lua5.1 export.lua GRAPH TARGET: exports the graph, and writes to $REPORT "exported" or the error,
-- then what it read back from a FIFO.
scratch("export.lua", ([[
  require "OrlaxStore"
  local graph, target = ...
  rdf.open {file = os.getenv "STORE", uri = "http://test/", initIndex = 8192, truncate = true}
  rdf.graph.create("g", "<a> <b> <c> .")
  local lines = {}
  for n = 1, 3000 do lines[n] = '<a> <b> "written before the failure, line ' .. n .. '" .' end
  rdf.graph.create("big", table.concat(lines, "\n"))
  rdf.graph.create("empty", "")
  -- Fails after more than the first buffer of it, and fits a small disk.
  lines[1201] = '<a> <b> "\255" .'
  rdf.graph.create("refused", table.concat(lines, "\n", 1, 1201))
  local pipe = os.getenv "READ_FIFO" and assert(io.open(target, "r+"))
  -- The process's own output around an export that can fail only where it is written.
  local around = os.getenv "PRINT_AROUND" and graph ~= "refused"
  if around then io.write "before\n" end
  local function shell(command) assert(os.execute("exec env -u LD_PRELOAD " .. command) == 0) end
  if os.getenv "NO_PROC" then shell "mount -t tmpfs none /proc" end
  local ok, message = pcall(rdf.graph.export, {uri = graph, file = target, format = "triples"})
  if os.getenv "NO_PROC" then shell "umount /proc" end
  if around then io.write "after\n" end
  local report = assert(io.open(os.getenv "REPORT", "w"))
  report:write(ok and "exported\n" or message .. "\n")
  if ok and pipe then report:write(pipe:read(%d)) end
  report:close()
  rdf.close()]]):format(#DOCUMENT))
assert(select(2, shell(("cp %s %s/export.lua"):format(quote(scratch "export.lua"),
                                                      quote(directory)))) == 0)

-- The script that sets the row up in `place`, runs the exports and shows each state in a section
-- that starts with "== name".
local function rowScript(place, number, row)
  local shown = row.shows or row.target
  local user = row.user == "nobody" and AS_NOBODY or
               row.user == "root of a user namespace" and "unshare --user --map-root-user " or ""
  local data = directory .. "/data/"
  local environment = ("STORE=%sstore%d.db REPORT=%sreport CALL_RECORD=%srecord CALL_FAULTS=%s " ..
                       "LUA_CPATH=%s/lib/?.so LD_PRELOAD=%s"):format(
    data, number, data, data, quote(row.faults or ""), directory,
    quote((os.getenv "LD_PRELOAD" or "") .. ":" .. directory .. "/lib/" .. faults:match("[^/]+$")))
  if row.noProc then environment = environment .. " NO_PROC=1" end
  if row.streamed then environment = environment .. " READ_FIFO=1" end
  if row.printAround then environment = environment .. " PRINT_AROUND=1" end
  local redirection = row.fromStart and " > " or row.overwrites and " 1<> " or " >> "
  local output = row.stdout and redirection .. quote(row.stdout) or " > /dev/null"
  local lines = {
    "set -e", "umask 022", "mkdir " .. quote(place), "cd " .. quote(place), row.setup or ":",
    "state() {",
    "  echo \"shown $(stat -L -c '%i %a %u %g %F' " .. quote(shown) ..
    " 2>/dev/null || echo none)\"",
    -- The entries of its access list beyond the permission bits.
    "  echo \"list $(getfacl -cpE " .. quote(shown) .. " 2>/dev/null | " ..
    "grep -E '^(user|group):[^:]+:|^mask' | tr '\\n' ' ')\"",
    row.disk and "  echo \"free $(stat -f -c %f " .. quote(row.disk) .. ")\"" or "",
    "  find . -mindepth 1 -printf '%P %y %i %m %U %G %s\\n' | sort",
    "  find . -type f -exec md5sum {} + | sort",
    "}",
    -- run GRAPH [HOOK]
    "run() {",
    "  : > ../data/record && chmod 666 ../data/record && rm -f ../data/report",
    -- What the process writes to its standard error, such as a sanitizer's warnings, is shown
    -- only where it fails.
    ("  %senv CALL_HOOK=\"${2:-}\" %s lua5.1 ../export.lua \"$1\" %s%s 2> ../data/errors || " ..
     "{ cat ../data/errors; exit 1; }"):format(user, environment, quote(row.target), output),
    "  echo '== report' && cat ../data/report && echo '== record' && cat ../data/record",
    "}",
    "echo '== before' && state",
  }
  if type(row.way) == "table" then
    -- What the shell may do with the file as the same user: open it for writing, to create it.
    lines[#lines + 1] = ("if %ssh -c %s 2> /dev/null; then echo '== shell allows'; " ..
                         "else echo '== shell refuses'; fi"):format(
      user, quote("if [ -p " .. quote(row.target) .. " ]; then exec 3<> " .. quote(row.target) ..
                  "; fi; : >> " .. quote(row.target)))
  end
  -- The row's hook is for the last export, which fails where the row is about a failure alone.
  local hook = quote(row.hook or "")
  if row.failure then
    lines[#lines + 1] = ("run %s %s && echo '== after the failure' && state"):format(
      row.graph or "refused", hook)
  else
    if not row.streamed then
      lines[#lines + 1] = "run refused && echo '== after the failure' && state"
    end
    lines[#lines + 1] = ("run %s %s && echo '== after' && state"):format(row.graph or "g", hook)
  end
  lines[#lines + 1] = "echo '== content' && if [ -f " .. quote(shown) .. " ]; then cat " ..
                      quote(shown) .. "; fi"
  return table.concat(lines, "\n")
end

-- The sections of the script's output by name; the first holds what came before any.
local function sections(output)
  local found, name = {}, "start"
  found[name] = ""
  for line in output:gmatch("[^\n]*\n") do
    local heading = line:match("^== (.-)\n$")
    if heading then
      name = found[heading] and heading .. " again" or heading
      found[name] = ""
    else
      found[name] = found[name] .. line
    end
  end
  return found
end

-- The names and kinds of the entries of a state.
local function kinds(state)
  local found = {}
  for name, kind in state:gmatch("\n([^ \n]+) (%a) %d+ %d+") do
    found[#found + 1] = name .. " " .. kind
  end
  table.sort(found)
  return table.concat(found, "\n")
end

-- Each name that the content had shows it with the file's owner, group and permissions, before or
-- after, or lets in this user alone, or nobody. An empty record shows that nothing recorded.
local function expectNamedSafely(record, user, ...)
  assert(record ~= "", "the export's calls were not recorded")
  local files = {...}
  for mode, owner, group in record:gmatch("named (%d+) (%d+) (%d+)") do
    local shows = mode .. " " .. owner .. " " .. group
    local safe = mode == "0" or mode == "600" and owner == user
    for _, file in ipairs(files) do
      safe = safe or file:find(" " .. shows .. " ", 1, true) ~= nil
    end
    assert(safe, "the content had a name that showed it as " .. shows .. ", the file was " ..
                 table.concat(files, " and then "))
  end
end

-- How the file that the open of `target` opened showed then, as a state shows a file.
local function opened(record, target)
  for path, file in record:gmatch("open %u+ ([^\n]*)\nopened ([^\n]*)") do
    if path == target then return file .. " regular empty file" end
  end
  error("the record has no open of " .. target .. " that opened a file:\n" .. record)
end

-- A state without the lines of the file shown and of the entries `names`.
local function without(state, names)
  if not names then return state end
  local kept = {}
  for line in state:gmatch("[^\n]*\n") do
    local keep = not (line:find("^shown ") or line:find("^list "))
    for name in names:gmatch("%S+") do
      local pattern = name:gsub("%p", "%%%0")
      keep = keep and not (line:find("^" .. pattern .. " ") or
                           line:find("  %./" .. pattern .. "\n$"))
    end
    if keep then kept[#kept + 1] = line end
  end
  return table.concat(kept)
end

local MESSAGES = {["not opened"] = "could not open '", ["not written"] = "could not write to '"}

local place = 0

local function check(row)
  place = place + 1
  local script = scratch("row.sh", rowScript(directory .. "/place" .. place, place, row))
  local output, status = shell("unshare --mount sh " .. quote(script))
  assert(status == 0, output)
  local found = sections(output)
  local way = row.way
  if type(way) == "table" then
    -- The export may write the file exactly where the shell may.
    way = found["shell refuses"] and "not opened" or way.allowed
    print(("%s: the kernel %s it with fs.protected_regular = %s and fs.protected_fifos = %s, " ..
           "and so does the export"):format(
      row[1], way == "not opened" and "refuses" or "allows",
      readFile("/proc/sys/fs/protected_regular"):match("%d+"),
      readFile("/proc/sys/fs/protected_fifos"):match("%d+")))
  end
  local user = row.user == "nobody" and NOBODY or "0"
  local before = found.before
  -- How the file showed before an export: one that the export made, as that export made it.
  local function shownBefore(record)
    return row.made and opened(record, row.target) or before:match("^shown ([^\n]*)")
  end

  if found["after the failure"] then
    local failure = row.failure or {}
    expectContains(found.report, failure.message or way == "not opened" and MESSAGES[way] or
                                 UTF8_REFUSED)
    expectEqual(without(found["after the failure"], failure.changes),
                without(before, failure.changes))
    if failure.holds then
      local sum = shell("printf %s " .. quote(failure.holds) .. " | md5sum"):match("%x+")
      expectContains(found["after the failure"],
                     sum .. "  ./" .. failure.changes:match("%S+") .. "\n")
    end
    if failure.begins then expectEqual(found.content:sub(1, #failure.begins), failure.begins) end
    expectNamedSafely(found.record, user, shownBefore(found.record))
    if row.failure then return end
  end
  local report = found["report again"] or found.report
  local record = found["record again"] or found.record
  local after = found.after
  local shownAfter = after:match("^shown ([^\n]*)")
  if MESSAGES[way] then
    expectContains(report, MESSAGES[way])
    expectEqual(after, before)
    expectNamedSafely(record, user, shownBefore(record))
    return
  end

  expectEqual(report, "exported\n" .. (row.streamed and DOCUMENT or ""))
  local shown = shownBefore(record)
  expectNamedSafely(record, user, shown, shownAfter)
  local opens = {}
  for how, path in record:gmatch("open (%u+) ([^\n]*)") do
    if path == row.target then opens[#opens + 1] = how end
  end
  assert(#opens > 0 and not table.concat(opens, " "):find "KEEP",
         "the file was opened for writing without O_CREAT, under which alone the kernel applies " ..
         "its rules for shared directories: " .. record)
  if row.final then expectEqual(shownAfter:match("%d+ (%d+ %d+ %d+)"), row.final) end
  local listAfter = after:match("\nlist ([^\n]*)")
  expectEqual(listAfter, row.list or before:match("\nlist ([^\n]*)"))

  local expectedKinds = kinds(before)
  if row.made then expectedKinds = kinds(before .. "\n" .. row.made .. " f 0 0") end
  expectEqual(kinds(after), expectedKinds)
  local renamed = record:find("renamed\n", 1, true) ~= nil
  local sameFile = shown:match("^%d+") == shownAfter:match("^%d+")
  if way == "streamed" then
    expectEqual({renamed, shownAfter:match("fifo")}, {false, "fifo"})
    return
  end
  expectEqual(found.content, row.content or DOCUMENT)
  -- A hard link of the old file keeps the old content where the export was renamed.
  local twin = before:match("\n([0-9a-f]+)  %./twin\n")
  if twin then
    expectEqual(after:match("\n([0-9a-f]+)  %./twin\n") == twin, way == "renamed")
  end
  if way == "renamed" then
    assert(renamed and not sameFile and record:find("named %d"), "not renamed:\n" .. output)
  else
    assert(way == "in place" or way == "own descriptor", "no such way: " .. tostring(way))
    assert(not renamed and sameFile, "not " .. way .. ":\n" .. output)
  end
end

-- Longer than the new document, which must not end in what is left of it.
local FILE = "seq 1000 > file && ln file twin"
local LINK = FILE .. " && ln -s file link"
local STICKY = "chmod 1777 . && printf old > file && chown 0:4242 file && chmod 606 file && " ..
               "ln file twin"
local SMALL = "mkdir small && mount -t tmpfs -o size=128k none small"

local ROWS = {
  -- The ways.
  {"a file in a directory that may be written", setup = FILE, target = "file",
   way = "renamed"},
  {"a file through a link, which stays", setup = LINK, target = "link", way = "renamed"},
  -- The kernel takes ".." after a link from where the link led, not from the path's text.
  {"a file through an absolute link, a link into another directory and '..'", target = "up",
   setup = "mkdir -p a/b && printf other > file && seq 1000 > a/file && ln a/file twin && " ..
           "ln -s a/b down && ln -s \"$PWD/down/../file\" up",
   shows = "a/file", way = "renamed"},
  {"a new file", target = "new.nt", way = "renamed", made = "new.nt", final = "644 0 0"},
  {"a link to no file yet", setup = "ln -s new.nt dangling", target = "dangling", way = "renamed",
   made = "new.nt", final = "644 0 0"},
  {"another's file with set-ID bits, which root gives back", target = "file", way = "renamed",
   setup = "printf old > file && chown nobody:4242 file && chmod 6750 file",
   final = "6750 " .. NOBODY .. " 4242"},
  {"another's file, which root gives back", target = "file", way = "renamed",
   setup = "printf old > file && chown nobody:4242 file && chmod 640 file",
   final = "640 " .. NOBODY .. " 4242"},
  {"another's file, which its exporter cannot give back", user = "nobody", target = "file",
   setup = "chmod 777 . && printf old > file && chown 0:4242 file && chmod 606 file",
   way = "renamed", final = "600 " .. NOBODY .. " " .. NOBODY_GROUP},
  {"another's file with an access list, which its exporter cannot give back", user = "nobody",
   setup = "chmod 777 . && printf old > file && chmod 606 file && setfacl -m u:4243:rw file",
   target = "file", way = "renamed", final = "600 " .. NOBODY .. " " .. NOBODY_GROUP, list = ""},
  {"a file with an access list", target = "file", way = "renamed", final = "640 0 0",
   setup = FILE .. " && chmod 600 file && setfacl -m u:nobody:r file"},
  {"a file where there are no access lists", target = "plain/file", way = "renamed",
   setup = "mkdir plain && mount -t ramfs none plain && seq 1000 > plain/file"},
  {"an access list that cannot be read", setup = FILE, target = "file", faults = "fgetxattr=EIO",
   way = "not written"},
  {"an access list that cannot be given", target = "file", faults = "fsetxattr=EIO",
   setup = FILE .. " && setfacl -m u:nobody:r file", way = "not written"},
  {"an access list that cannot be taken away", setup = FILE, target = "file",
   faults = "fremovexattr=EIO", way = "not written"},
  {"a file with an access list that names a user unknown to the exporter",
   user = "root of a user namespace", target = "file", way = "renamed", final = "600 0 0",
   list = "", setup = FILE .. " && chmod 660 file && setfacl -m u:4243:rw file"},
  {"a file in a directory whose default access list lets others in", target = "file",
   setup = FILE .. " && chmod 640 file && setfacl -d -m u:nobody:rw .", way = "renamed",
   final = "640 0 0"},
  {"a file in a directory that may not be written", user = "nobody", target = "file",
   setup = FILE .. " && chmod 666 file && chmod 555 .", way = "in place"},
  {"a file of the exporter's group, which cannot keep its owner", user = "nobody",
   target = "file", way = "renamed", final = "644 " .. NOBODY .. " " .. NOBODY_GROUP,
   setup = "chmod 777 . && printf old > file && chown 0:" .. NOBODY_GROUP .. " file && " ..
           "chmod 464 file"},
  {"another's file in a sticky directory", user = "nobody", setup = STICKY, target = "file",
   way = "in place"},
  {"a mounted file", target = "file", way = "in place",
   setup = "printf old > file && printf other > source && mount --bind source file"},
  {"a file with an access list, mounted where there are no lists", target = "plain/file",
   setup = "mkdir plain lists && mount -t ramfs none plain && mount -t tmpfs none lists && " ..
           "printf old > lists/file && setfacl -m u:nobody:r lists/file && " ..
           "printf other > plain/file && mount --bind lists/file plain/file",
   way = "in place"},
  {"the standard output, a file that it appends to", setup = "printf 'earlier\n' > out",
   target = "/dev/stdout", stdout = "out", shows = "out", printAround = true,
   way = "own descriptor", content = "earlier\nbefore\n" .. DOCUMENT .. "after\n"},
  {"the standard output, a file that it writes from its start", setup = ": > out",
   target = "/dev/stdout", stdout = "out", fromStart = true, shows = "out", printAround = true,
   way = "own descriptor", content = "before\n" .. DOCUMENT .. "after\n"},
  {"a path through another link of /proc", setup = FILE, target = "/proc/self/cwd/file",
   shows = "file", way = "in place"},
  {"a descriptor of this process open for reading alone", setup = FILE .. " && exec 3< file",
   target = "/dev/fd/3", shows = "file", way = "in place"},
  {"a descriptor of another process", target = "theirs", shows = "file", way = "in place",
   setup = FILE .. " && exec 3>> file && ln -s /proc/$$/fd/3 theirs"},
  {"the standard output, a file on a full disk", target = "/dev/stdout", stdout = "small/out",
   setup = SMALL .. " && printf old > small/out", shows = "small/out", graph = "big",
   way = "not written"},
  {"the standard output, a file from its start on a full disk", target = "/dev/stdout",
   stdout = "small/out", fromStart = true, setup = SMALL .. " && : > small/out",
   shows = "small/out", graph = "big", printAround = true,
   failure = {changes = "small/out", holds = "before\nafter\n", message = "could not write to '"}},
  {"the standard output, a file that another process appends to meanwhile, on a full disk",
   target = "/dev/stdout", stdout = "small/out", setup = SMALL .. " && printf old > small/out",
   shows = "small/out", graph = "big", hook = "lseek printf theirs >> small/out",
   failure = {changes = "small/out", begins = "oldtheirs<http://te",
              message = "could not write to '"}},
  -- Where the old bytes that it wrote over stay so.
  {"the standard output, a file that it writes over on a full disk", target = "/dev/stdout",
   stdout = "small/out", overwrites = true, setup = SMALL .. " && printf 0123456789 > small/out",
   shows = "small/out", graph = "big",
   failure = {changes = "small/out", holds = "<http://te", message = "could not write to '"}},
  {"a FIFO", setup = "mkfifo fifo", target = "fifo", way = "streamed", streamed = true},
  {"a loop of links", setup = "ln -s one two && ln -s two one", target = "one", way = "not opened"},

  -- The kernel's rules for shared directories: another's file or FIFO in a sticky directory that
  -- everybody may write.
  {"another's file in a shared directory", target = "file", way = {allowed = "renamed"},
   setup = "chmod 1777 . && " .. AS_NOBODY ..
           "sh -c 'printf old > file && chmod 666 file'",
   final = "666 " .. NOBODY .. " " .. NOBODY_GROUP},
  {"another's FIFO in a shared directory", target = "fifo", way = {allowed = "streamed"},
   streamed = true,
   setup = "chmod 1777 . && " .. AS_NOBODY ..
           "sh -c 'mkfifo -m 666 fifo'"},

  -- Where the kernel or the file system lacks a feature.
  {"a file system that cannot set a mode", setup = FILE, target = "file",
   faults = "fchmod=EOPNOTSUPP", way = "in place"},
  {"no files without names, and a file system that cannot set a mode", setup = FILE,
   target = "file", faults = "tmpfile=EOPNOTSUPP fchmod=ENOSYS", way = "in place"},
  {"no files without names", setup = FILE, target = "file", faults = "tmpfile=EOPNOTSUPP",
   way = "renamed"},
  {"no files without names, on a kernel that does not know them", setup = FILE, target = "file",
   faults = "tmpfile=EISDIR", way = "renamed"},
  {"no files without names, and a hidden name that is taken", setup = FILE, target = "file",
   faults = "tmpfile=EOPNOTSUPP beside=EEXIST/1", way = "renamed"},
  {"no files without names, and a directory that refuses a hidden one", setup = FILE,
   target = "file", faults = "tmpfile=EOPNOTSUPP beside=EACCES", way = "in place"},
  {"no files without names, and a disk that fails a hidden one", setup = FILE, target = "file",
   faults = "tmpfile=EOPNOTSUPP beside=EIO", way = "not opened"},
  {"no files without names, another's file, which root gives back", target = "file",
   setup = "printf old > file && chown nobody:4242 file && chmod 400 file",
   faults = "tmpfile=EOPNOTSUPP", way = "renamed", final = "400 " .. NOBODY .. " 4242"},
  {"no files without names, another's file in a sticky directory", user = "nobody",
   setup = STICKY, target = "file", faults = "tmpfile=EOPNOTSUPP", way = "in place"},
  {"no /proc", setup = LINK, target = "link", noProc = true, way = "renamed"},
  {"no /proc, a link to no file yet", setup = "ln -s new.nt dangling", target = "dangling",
   noProc = true, way = "renamed", made = "new.nt"},

  -- Where a step is refused, or the disk fails or is full.
  {"a refused link", setup = FILE, target = "file", faults = "linkat=EPERM", way = "in place"},
  {"a link whose name is taken", setup = FILE, target = "file", faults = "linkat=EEXIST/1",
   way = "renamed"},
  {"a link that fails", setup = FILE, target = "file", faults = "linkat=EIO", way = "not written"},
  {"a walk of the path that runs out of descriptors", setup = FILE, target = "file",
   faults = "walk=EMFILE", way = "not opened"},
  {"a walk of the path that runs out of descriptors at its start, a new file, which it leaves",
   target = "new.nt", faults = "directory=EMFILE", way = "not opened",
   failure = {changes = "new.nt", holds = ""}},
  {"a walk of the path that meets a loop of links made after the open", target = "link",
   setup = "printf old > file && ln -s file link",
   hook = "walk ln -sfn one link && ln -s two one && ln -s one two", way = "not opened",
   failure = {changes = "link one two"}},
  {"an empty document, a new file in place", target = "new.nt", faults = "tmpfile=EACCES",
   graph = "empty", made = "new.nt", way = "in place", content = ""},
  {"a rename that fails", setup = FILE, target = "file", faults = "renameat=EIO",
   way = "not written"},
  {"a rename that fails, a new file", target = "new.nt", faults = "renameat=EIO", made = "new.nt",
   way = "not written"},
  {"a refused link, a new file", target = "new.nt", faults = "linkat=EPERM", way = "in place",
   made = "new.nt"},
  {"a directory that refuses the content's file", setup = FILE, target = "file",
   faults = "tmpfile=EACCES", way = "in place"},
  {"in place without reserving room, over a longer file", setup = FILE, target = "file",
   faults = "tmpfile=EACCES fallocate=EOPNOTSUPP", way = "in place"},
  {"in place without reserving room, over a shorter file", setup = "printf old > file",
   target = "file", faults = "tmpfile=EACCES fallocate=EOPNOTSUPP", way = "in place"},
  {"a disk that fails the content's file", setup = FILE, target = "file", faults = "tmpfile=EIO",
   way = "not opened"},
  {"no room for the content's file", setup = FILE, target = "file", faults = "tmpfile=ENOSPC",
   way = "not opened"},
  {"a full disk", setup = SMALL .. " && printf old > small/file", target = "small/file",
   graph = "big", way = "not written"},
  {"a full disk, in place", setup = SMALL .. " && printf old > small/file", target = "small/file",
   faults = "tmpfile=EACCES", graph = "big", way = "not written"},
  {"a full disk that keeps what it could reserve", target = "small/file", disk = "small",
   setup = "truncate -s 8M ../disk$$ && mkfs.ext4 -q -m 0 ../disk$$ && mkdir small && " ..
           "mount -o loop ../disk$$ small && rm ../disk$$ && printf old > small/file && " ..
           "{ dd if=/dev/zero of=small/fill bs=64k 2> /dev/null || :; } && " ..
           "truncate -s -100k small/fill",
   faults = "tmpfile=EACCES", graph = "big", way = "not written"},
  {"a full disk, in place without reserving room", setup = SMALL .. " && seq 3000 > small/file",
   target = "small/file", faults = "tmpfile=EACCES fallocate=EOPNOTSUPP", graph = "big",
   way = "not written"},
  {"a refused link, a new file on a disk with room for one copy of it", target = "small/new.nt",
   setup = "mkdir small && mount -t tmpfs -o size=256k none small",
   faults = "linkat=EPERM fallocate=EOPNOTSUPP", graph = "big", way = "not written"},
  {"a full disk, a new file written in place without reserving room", setup = SMALL,
   target = "small/new.nt", faults = "tmpfile=EACCES fallocate=EOPNOTSUPP", graph = "big",
   way = "not written"},

  -- What others do while an export runs.
  -- The content takes the file's permissions after it is durable, when it reads its access list.
  {"a change of the permissions", setup = FILE, target = "file",
   hook = "fgetxattr chmod 600 file", way = "renamed", final = "600 0 0"},
  {"an access list taken away", target = "file",
   setup = FILE .. " && chmod 640 file && setfacl -m u:nobody:r file",
   hook = "fgetxattr setfacl -b file && chmod 600 file", way = "renamed", final = "600 0 0",
   list = ""},
  -- A failed export removes only a file that it made, and that nobody wrote into since.
  {"a link to no file yet, turned to an empty file of the exporter's before the open",
   target = "dangling", setup = ": > mine && ln -s new.nt dangling",
   hook = "open ln -sfn mine dangling", failure = {changes = "dangling"}},
  {"a link to no file yet, whose file another user makes before the open", target = "dangling",
   setup = "ln -s new.nt dangling", hook = "open : > new.nt && chown nobody new.nt",
   failure = {changes = "new.nt", holds = ""}},
  {"a link to no file yet, whose file somebody makes before the open and writes into",
   target = "dangling", setup = "ln -s new.nt dangling", hook = "open printf x > new.nt",
   failure = {changes = "new.nt", holds = "x"}},
  {"a link to no file yet, whose file somebody makes before the open and links",
   target = "dangling", setup = "ln -s new.nt dangling", hook = "open : > new.nt && ln new.nt other",
   failure = {changes = "new.nt other", holds = ""}},
  {"a link to no file yet, where files have no birth time", target = "plain/dangling",
   setup = "mkdir plain && mount -t ramfs none plain && ln -s new.nt plain/dangling",
   failure = {changes = "plain/new.nt", holds = ""}},
  {"a new file that somebody writes into", target = "new.nt", made = "new.nt",
   hook = "tmpfile printf theirs > new.nt", failure = {changes = "new.nt", holds = "theirs"}},
  {"a new file that somebody puts another in the place of", target = "new.nt", made = "new.nt",
   hook = "tmpfile rm new.nt && : > new.nt", failure = {changes = "new.nt", holds = ""}},
}
for _, row in ipairs(ROWS) do test(row[1], function() check(row) end) end
