-- Updates as rows of {name, store, request, store afterwards or a part of the message}.
--
-- A store is a table from the names of its graphs to Turtle, with the prefixes of queries.lua; the
-- default graph is at [1], and empty when that is missing. A request with a message must change
-- nothing. Every outcome is checked before and after the store is reopened.

local q = require "queries"

local updates, base = {}, q.store.base

function updates.run(request, ...) return rdf.update(q.prefixed(request), ...) end

function updates.fill(graphs)
  q.store.reset()
  for name, turtle in pairs(graphs) do q.load(turtle, name ~= 1 and name or nil) end
end

local function expectGraph(name, turtle)
  local uri = base .. name
  q.load(turtle, "expected")
  if not rdf.graph.equal(uri, "expected") then
    error(("graph <%s> is\n%s"):format(name, printed(rdf.graph.export, {uri = uri, format = "triples"})))
  end
  rdf.graph.delete("expected")
  expectEqual(rdf.graph.infos(uri).tripleCount, #rdf.graph.triples(uri))
end

function updates.expectStore(graphs)
  local expected, found = {[base] = true}, {}
  for name, turtle in pairs(graphs) do
    if name ~= 1 then
      expected[base .. name] = true
      expectGraph(name, turtle)
    end
  end
  expectGraph("", graphs[1] or "")
  for uri in pairs(rdf.graph.list()) do found[uri] = true end
  expectEqual(found, expected)
end

function updates.cases(rows)
  cases(rows, function(before, request, after)
    updates.fill(before)
    if type(after) == "string" then
      local records = rdf.graph.list()
      expectError(after, updates.run, request)
      expectEqual(rdf.graph.list(), records)
      after = before
    else
      expectEqual(printed(updates.run, request), "")
    end
    updates.expectStore(after)
    q.store.reopen()
    updates.expectStore(after)
  end)
end

return updates
