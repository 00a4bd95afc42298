-- The store and the yardstick behind one interface. Each has one database open at a time.
--
--   create(directory)      opens a new, empty database there
--   load(path)             loads N-Triples durably, and gives the number of triples
--   prepare(query, iris)   gives a function that runs a query of queries.lua, once for each IRI if
--                          there are any, and gives the number of rows
--   commit(iris)           adds a triple about each IRI, each in a durable transaction of its own
--   close()
require "OrlaxStore"
local sqlite = require "yardstick"
local university = require "university"

local store, yardstick = {}, {}

-- Unless told otherwise, the pool is large enough for any store; what is not used costs nothing.
function store.create(directory, poolSize)
  store.file = directory .. "/store.db"
  os.remove(store.file)
  rdf.open {file = store.file, uri = university.base, poolSize = poolSize or 2 ^ 20}
end

function store.load(path)
  rdf.graph.import {uri = university.base, file = path}
  return rdf.graph.infos(university.base).tripleCount
end

function store.texts(query, iris)
  if iris then
    local texts = {}
    for i, iri in ipairs(iris) do texts[i] = query.sparql:gsub("%?1", iri) end
    return texts
  end
  return {("PREFIX : <%s> %s"):format(university.vocabulary, query.sparql)}
end

-- As with the yardstick, every value of every row is handed over, and none is kept.
function store.prepare(query, iris)
  local texts = store.texts(query, iris)
  return function()
    local rows = 0
    for _, text in ipairs(texts) do
      for _ in rdf.sparql(text) do rows = rows + 1 end
    end
    return rows
  end
end

function store.commit(iris)
  local triple = ("<%%s> <%smemberOf> <%sStudent> ."):format(university.vocabulary, university.vocabulary)
  for _, iri in ipairs(iris) do rdf.graph.add(university.base, triple:format(iri)) end
end

store.close = rdf.close

local function withIds(sql)
  return (sql:gsub(":(%w+)", ("(SELECT id FROM term WHERE value = '%s%%1')"):format(university.vocabulary)))
end

function yardstick.create(directory)
  os.remove(directory .. "/yardstick.db")
  sqlite.open(directory .. "/yardstick.db")
end

yardstick.load = sqlite.load

function yardstick.prepare(query, iris)
  local statements = {withIds(query.sql)}
  return function() return sqlite.run(statements, iris or {""}) end
end

function yardstick.commit(iris)
  sqlite.run({
    "BEGIN",
    "INSERT OR IGNORE INTO term (value) VALUES (?1)",
    withIds "INSERT OR IGNORE INTO triple SELECT id, :memberOf, :Student FROM term WHERE value = ?1",
    "COMMIT",
  }, iris)
end

yardstick.close = sqlite.close

return {store = store, yardstick = yardstick}
