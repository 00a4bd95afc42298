-- lua5.1 main.lua DIRECTORY [TRIPLES]: runs every workload, with its files in that directory, and
-- prints the results beside their targets. It fails when counts disagree, never for being slow.
package.path = arg[0]:gsub("[^/]*$", "?.lua", 1)
local closures = require "closures"
local contestants = require "contestants"
local instruments = require "instruments"
local measure = require "measure"
local queries = require "queries"
local report = require "report"
local university = require "university"

local FULL_SIZE, MEGABYTE, PAGE = 1000000, 2 ^ 20, 4096
local LONG_ROUNDS, SHORT_ROUNDS = 3, 9

local store, yardstick = contestants.store, contestants.yardstick
local directory, triples = arg[1], tonumber(arg[2] or FULL_SIZE)
assert(directory and triples and triples >= 1, "usage: main.lua DIRECTORY [TRIPLES]")
local data, pointQuery = directory .. "/data.nt", queries[1]

-- The workloads whose size does not follow from the data shrink with it too.
local function scaled(count) return math.max(20, math.floor(count * math.min(1, triples / FULL_SIZE))) end

-- Functions for measure.medians.

local function loading(contestant, poolSize)
  return function()
    contestant.close()
    contestant.create(directory, poolSize)
    return function() return contestant.load(data) end
  end
end

-- Each round asks for other students.
local function querying(contestant, query, size)
  return function(round)
    local students = query.students and university.someStudents(size or triples, query.students, round)
    return contestant.prepare(query, students)
  end
end

local function committing(contestant)
  local count = contestant.prepare {sparql = "SELECT ?s { ?s :memberOf :Student }",
                                    sql = "SELECT s FROM triple WHERE p = :memberOf AND o = :Student"}
  return function(round)
    local iris = {}
    for i = 1, scaled(1000) do iris[i] = university.iri(round, "newcomer", i) end
    return function()
      contestant.commit(iris)
      return count()
    end
  end
end

-- Returns the store's time and the ratio.
local function compare(name, target, rounds, work, ...)
  local ours, theirs = measure.medians(name, rounds, work(store, ...), work(yardstick, ...))
  report.addRatio(name, target, ours, theirs)
  return ours, ours / theirs
end

-- The workloads.

local function generate(size)
  local count = university.write(data, size)
  local file = assert(io.open(data))
  local bytes = file:seek("end")
  file:close()
  measure.progress("%d triples, %.0f bytes a line", count, bytes / count)
  return bytes
end

local function compareQueries()
  local product = 1
  for _, query in ipairs(queries) do
    product = product * select(2, compare(query.name, {atMost = 1.2}, SHORT_ROUNDS, querying, query))
  end
  report.add("geometric mean of the queries", product ^ (1 / #queries), {atMost = 0.6})
end

local function compareReaders()
  local texts = store.texts(pointQuery, university.someStudents(triples, scaled(100000), 1))
  local function reading(threads)
    return function()
      return function() return instruments.read(threads, texts) / threads end
    end
  end
  local name = "queries of 4 threads against 1"
  local four, one = measure.medians(name, SHORT_ROUNDS, reading(4), reading(1))
  local function rate(count, seconds) return ("%.0fk/s"):format(count / seconds / 1000) end
  report.add(name, 4 * one / four, {atLeast = 2.5}, rate(4 * #texts, four), rate(#texts, one))
end

-- The yardstick must still hold the data.
local function checkSmallPool(bytes)
  local name = "load and queries, a tenth of the data as pool"
  local seconds = measure.medians("load, small pool", 1, loading(store, bytes / 10 / PAGE))
  for _, query in ipairs(queries) do
    seconds = seconds + measure.medians(query.name .. ", small pool", 1, querying(store, query),
                                        querying(yardstick, query))
  end
  report.addWorking(name, seconds)
end

local function checkMemory()
  store.close()
  local child = io.popen(("'%s' '%s' '%s' '%s' %d %d"):format(
    arg[-1], arg[0]:gsub("[^/]*$", "memory.lua", 1), directory, data, triples, scaled(1000000)))
  local forLoad, leftBehind = child:read("*n", "*n")
  child:close()
  assert(leftBehind, "memory.lua failed")
  report.add("memory of a load beyond pool and text", forLoad / MEGABYTE, {atMost = 64, unit = "MB"})
  report.add("growth over a million queries", leftBehind / MEGABYTE, {atMost = 1, unit = "MB"})
end

local function compareClosure(closure)
  local file, vocabulary = assert(io.open(data, "wb")), university.vocabulary
  closure.links(scaled(closure.nodes), function(from, to)
    assert(file:write(("<%snode%d> <%slink> <%snode%d> .\n"):format(vocabulary, from, vocabulary, vocabulary, to)))
  end)
  assert(file:close())
  measure.requireEqual(closure.name, loading(store)()(), loading(yardstick)()())
  rdf.rules.create("closure", ("@prefix : <%s> .\n%s"):format(vocabulary, closures.rules))
  compare(closure.name, {atMost = 1}, LONG_ROUNDS, querying, closure)
end

local function timeAtSize(size)
  generate(size)
  return measure.medians("load", LONG_ROUNDS, loading(store)),
         measure.medians(pointQuery.name, 5 * SHORT_ROUNDS, querying(store, pointQuery, size))
end

local function compareGrowth()
  local smallLoad, smallQuery = timeAtSize(triples)
  local largeLoad, largeQuery = timeAtSize(10 * triples)
  report.addRatio("load of ten times the triples", {atMost = 15}, largeLoad, smallLoad)
  report.addRatio("point queries in ten times the triples", {atMost = 1.5}, largeQuery, smallQuery)
end

local bytes = generate(triples)
compare("durable load", {atMost = 0.6}, LONG_ROUNDS, loading)
compareQueries()
compare("1,000 durable commits", {atMost = 3}, LONG_ROUNDS, committing)
compareReaders()
checkSmallPool(bytes)
checkMemory()
for _, closure in ipairs(closures) do compareClosure(closure) end
yardstick.close()
compareGrowth()
store.close()
report.print()
