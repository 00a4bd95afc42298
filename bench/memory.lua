-- lua5.1 memory.lua DIRECTORY DATA TRIPLES QUERIES: loads the data and runs so many point queries.
-- Prints, in bytes, what the load needed beyond its pool and text, and what the queries left behind.
--
-- This is a process of its own so that no memory that earlier work has freed can hide any.
package.path = arg[0]:gsub("[^/]*$", "?.lua", 1)
local store = require("contestants").store
local pointQuery = require("queries")[1]
local university = require "university"

local directory, data, triples, queries = arg[1], arg[2], tonumber(arg[3]), tonumber(arg[4])

local function memory(field)
  collectgarbage()
  for line in io.lines("/proc/self/status") do
    if line:find(field, 1, true) then return line:match("%d+") * 1024 end
  end
end

local function bytesOnDisk(path)
  return io.popen(("du --block-size=1 '%s'"):format(path)):read("*n")
end

local atStart = memory "VmRSS"
store.create(directory)
store.load(data)
-- A new store is a sparse file, which has just the pages that have been through the pool.
local forLoad = memory "VmHWM" - atStart - bytesOnDisk(store.file) - bytesOnDisk(data)

local function runQueries(count)
  for batch = 1, math.ceil(count / pointQuery.students) do
    store.prepare(pointQuery, university.someStudents(triples, pointQuery.students, batch))()
  end
  return memory "VmRSS"
end
local whenWarm = runQueries(queries / 50)
print(forLoad, runQueries(queries) - whenWarm)
store.close()
