-- The three transitive closures: the rules, and for each graph its links and its query in SPARQL
-- and in SQL. The notation is that of queries.lua; `:node1` is the first node.
local random = require "random"

local ALL_PAIRS_SPARQL = "SELECT ?a ?b FROM RULES <closure> { ?a :reaches ?b }"
local ALL_PAIRS_SQL = [[
  WITH RECURSIVE reaches (a, b) AS (
    SELECT s, o FROM triple WHERE p = :link
    UNION SELECT r.a, t.o FROM reaches r CROSS JOIN triple t ON t.s = r.b AND t.p = :link)
  SELECT a.value, b.value FROM reaches r
  CROSS JOIN term a ON a.id = r.a CROSS JOIN term b ON b.id = r.b]]

return {
  rules = [[
    :reaches(?a, ?b) :- :link(?a, ?b) .
    :reaches(?a, ?c) :- :reaches(?a, ?b), :link(?b, ?c) .]],
  {
    name = "closure of a 2,000-node tree",
    nodes = 2000,
    links = function(nodes, link)
      for node = 2, nodes do link(math.floor(node / 2), node) end
    end,
    sparql = ALL_PAIRS_SPARQL,
    sql = ALL_PAIRS_SQL,
  },
  {
    name = "closure of a 2,000-node cyclic graph",
    nodes = 2000,
    links = function(nodes, link)
      local draw = random(1)
      for _ = 1, nodes * 3 / 2 do link(draw(nodes), draw(nodes)) end
    end,
    sparql = ALL_PAIRS_SPARQL,
    sql = ALL_PAIRS_SQL,
  },
  {
    name = "one source down a 100,000-node chain",
    nodes = 100000,
    links = function(nodes, link)
      for node = 2, nodes do link(node - 1, node) end
    end,
    sparql = "SELECT ?b FROM RULES <closure> { :node1 :reaches ?b }",
    sql = [[WITH RECURSIVE reaches (b) AS (
              SELECT o FROM triple WHERE s = :node1 AND p = :link
              UNION SELECT t.o FROM reaches r CROSS JOIN triple t ON t.s = r.b AND t.p = :link)
            SELECT b.value FROM reaches r CROSS JOIN term b ON b.id = r.b]],
  },
}
