-- Runs one test script: lua5.1 harness.lua SCRIPT [ARG...]
--
-- The script gets its ARGs as `...`, can `require` the files beside it and beside this one, and
-- uses the globals defined here. A failing or skipped test is reported and the others still run.
-- The script fails if a test failed or none ran; else it ends with 77, which ctest reports as a
-- skip, if a test was skipped.

-- lua5.1 closes its state, and with it the modules, before the leak check only when it ends by
-- itself, with 0 or 1. Closing runs the finalizers in the reverse order of their userdata, so the
-- finalizer of this first one runs last, and a skipped script ends there.
local skipStatus, lastClosed = nil, newproxy(true)
getmetatable(lastClosed).__gc = function() if skipStatus then os.exit(skipStatus) end end

local function directoryOf(path) return path:match("^(.*)/") or "." end
local script = assert(arg[1], "no test script given")
package.path = directoryOf(script) .. "/?.lua;" .. directoryOf(arg[0]) .. "/?.lua"

-- The output and the exit status of a shell command.
function shell(command)
  local pipe = io.popen("unset LD_PRELOAD; (" .. command .. ") 2>&1; echo \" $?\"")
  local output, status = pipe:read("*a"):match("^(.*) (%d+)\n$")
  pipe:close()
  return output, tonumber(status)
end

local scratchDirectory = shell("mktemp -d"):match("[^\n]+")

-- A path in a directory that is removed when the script ends; `content`, if any, is written there.
function scratch(name, content)
  local path = scratchDirectory .. "/" .. name
  if content then
    local file = assert(io.open(path, "wb"))
    assert(file:write(content))
    assert(file:close())
  end
  return path
end

function readFile(path)
  local file = assert(io.open(path, "rb"))
  local content = file:read("*a")
  file:close()
  return content
end

-- A text that is the same for two values exactly when they are deeply equal.
function show(value)
  if type(value) == "string" then return ("%q"):format(value) end
  if type(value) == "number" then return ("%.17g"):format(value) end
  if type(value) ~= "table" then return tostring(value) end
  local fields = {}
  for key, field in pairs(value) do fields[#fields + 1] = show(key) .. "=" .. show(field) end
  table.sort(fields)
  return "{" .. table.concat(fields, ", ") .. "}"
end

function expectEqual(actual, expected)
  if show(actual) ~= show(expected) then
    error("expected " .. show(expected) .. "\n but got " .. show(actual), 2)
  end
end

function expectContains(text, part)
  if type(text) ~= "string" or not text:find(part, 1, true) then
    error("expected " .. show(part) .. " in " .. show(text), 2)
  end
end

-- Expects f(...) to raise an error whose message contains `part`; returns the message.
function expectError(part, f, ...)
  local ok, message = pcall(f, ...)
  if ok then error("expected the error " .. show(part), 2) end
  expectContains(message, part)
  return message
end

-- What f(...) passes to the global `print`, one line for each call.
function printed(f, ...)
  local realPrint, lines = print, {}
  print = function(...) lines[#lines + 1] = table.concat({...}, "\t") end
  local ok, message = pcall(f, ...)
  print = realPrint
  if not ok then error(message, 0) end
  return table.concat(lines, "\n")
end

local passed, failed, skipped, cleanups = 0, 0, 0, {}

-- The metatable of what skip raises, which no other error has.
local Skip = {}

-- Ends the test that runs as skipped, or at the top level the rest of the script. `reason` says
-- what the machine lacks.
function skip(reason) error(setmetatable({reason = reason}, Skip)) end

local function traceback(message)
  if getmetatable(message) == Skip then return message end
  return debug.traceback(message, 2)
end

-- Runs body: true if it passed, false if it failed, nil if it skipped.
local function attempt(name, body)
  local ok, message = xpcall(body, traceback)
  if ok then return true end
  if getmetatable(message) == Skip then
    skipped = skipped + 1
    io.stdout:write("SKIPPED: ", name, ": ", tostring(message.reason), "\n")
    return nil
  end
  failed = failed + 1
  io.stderr:write("FAILED: ", name, "\n", tostring(message), "\n\n")
  return false
end

function test(name, body)
  if attempt(name, body) then passed = passed + 1 end
end

-- One test for each row {name, ...}, which calls check(...).
function cases(rows, check)
  for _, row in ipairs(rows) do
    test(row[1], function() check(unpack(row, 2, table.maxn(row))) end)
  end
end

-- Calls f when the script has ended, however it ends; the last one given runs first.
function finally(f) table.insert(cleanups, 1, f) end

attempt(script, function() assert(loadfile(script))(unpack(arg, 2)) end)
for _, cleanup in ipairs(cleanups) do attempt("cleaning up", cleanup) end
shell("rm -rf '" .. scratchDirectory .. "'")

-- An error rather than os.exit, so that the state is closed before the leak check.
if failed > 0 or passed + skipped == 0 then
  error(failed .. " of " .. passed + failed .. " tests failed", 0)
end
print(passed .. " tests passed" .. (skipped > 0 and ", " .. skipped .. " skipped" or ""))
if skipped > 0 then skipStatus = 77 end
