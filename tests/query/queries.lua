-- A scratch store, and query results as short texts.
--
-- In data and queries ":" is the store's base and "xsd:" is declared. A result is its rows joined
-- by " | ", and a row its cells joined by spaces: a (for :a), _:b, "text"@en, 5, 5d (a double),
-- true, "1.50"^^decimal, and - for an unbound one.

local store = require "scratch_store"

local queries = {store = store, xsd = "http://www.w3.org/2001/XMLSchema#"}

-- Replaces a graph; the default one unless `name` is given.
function queries.load(turtle, name)
  local prefixes = ("@prefix : <%s> . @prefix xsd: <%s> . "):format(store.base, queries.xsd)
  rdf.graph.create(store.base .. (name or ""), prefixes .. turtle)
end

function queries.prefixed(query)
  return ("PREFIX : <%s> PREFIX xsd: <%s> %s"):format(store.base, queries.xsd, query)
end

local function short(iri) return (iri:gsub("^" .. store.base, ""):gsub("^" .. queries.xsd, "")) end

local function showCell(cell)
  local value, datatype, language = unpack(cell)
  if datatype == nil then return "-" end
  if datatype == "rdfs:Resource" then return short(value) end
  if datatype == "xsd:double" then return value ~= value and "NaN" or value .. "d" end
  if datatype == "xsd:string" then
    return '"' .. value .. '"' .. (language ~= "" and "@" .. language or "")
  end
  if datatype:match("^xsd:") then return tostring(value) end
  return '"' .. value .. '"^^' .. short(datatype)
end

-- The rows of a SELECT or the triples of a CONSTRUCT, in the order given.
function queries.rows(query)
  local rows = {}
  local function add(...)
    local cells = {...}
    for i, cell in ipairs(cells) do cells[i] = showCell(cell) end
    rows[#rows + 1] = cells[1] and table.concat(cells, " ")
    return cells[1]
  end
  local iterator = rdf.sparqlTyped(queries.prefixed(query))
  while add(iterator()) do end
  return rows
end

-- The rows are sorted as texts unless the query orders them.
function queries.result(query)
  local rows = queries.rows(query)
  if not query:find("ORDER BY") then table.sort(rows) end
  return table.concat(rows, " | ")
end

function queries.ask(query) return rdf.sparql2table(queries.prefixed(query)) end

-- One test for each row {name, query, result}.
function queries.cases(rows)
  cases(rows, function(query, expected) expectEqual(queries.result(query), expected) end)
end

return queries
