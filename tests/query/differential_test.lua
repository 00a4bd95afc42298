-- Random graphs and random nestings of triples, OPTIONAL, UNION, GRAPH and FILTER, against an
-- evaluator that follows the SPARQL algebra from the bottom up. Argument: the number of seeds.

local q = require "queries"

local seedCount = tonumber(... or 40)
local variables = {"?a", "?b", "?c", "?d", "?e"}
local nodes, predicates, numbers = {"n1", "n2", "g1", "g2"}, {"p", "q", "n1"}, {"1", "2"}
local graphNames = {"g1", "g2"}

local state
local function random(n)
  state = state * 16807 % 2147483647
  return math.floor(state / 7) % n + 1
end
local function pick(list) return list[random(#list)] end

local function isVariable(term) return term:sub(1, 1) == "?" end
local function spell(term) return term:match("^%a") and ":" .. term or term end

local function union(a, b)
  local both = {}
  for key, value in pairs(a) do both[key] = value end
  for key, value in pairs(b) do both[key] = value end
  return both
end

local function keep(set, wanted)
  local kept = {}
  for key in pairs(set) do kept[key] = wanted(key) or nil end
  return kept
end

-- The engine passes bindings into a nested group, where the algebra joins afterwards. The two agree
-- as long as the group's OPTIONALs and FILTERs use no variable from outside (`outer`) that the group
-- does not surely bind itself; the generator keeps such variables `banned`.

local function randomTerm(banned, constants)
  if random(40) == 1 then return "absent" end
  local variable = pick(variables)
  return random(4) > 1 and not banned[variable] and variable or pick(constants)
end

local function randomExpression(banned, depth)
  local function operand()
    local term = randomTerm(banned, numbers)
    return term == "absent" and "3" or term
  end
  local kind = random(depth > 0 and 7 or 4)
  if kind == 1 then return {op = "=", operand(), operand()} end
  if kind == 2 then return {op = "!=", operand(), operand()} end
  if kind == 3 then return {op = ">", operand(), "1"} end
  if kind == 4 then
    local term = operand()
    return isVariable(term) and {op = "bound", term} or {op = "=", term, "1"}
  end
  if kind == 5 then return {op = "!", randomExpression(banned, depth - 1)} end
  return {op = kind == 6 and "&&" or "||", randomExpression(banned, depth - 1),
          randomExpression(banned, depth - 1)}
end

-- Gives the group, the variables that it surely binds, and those that it may.
local function randomGroup(depth, outer, banned, isOptional)
  local group, sure, maybe = {}, {}, {}
  local function notInScope() return union(banned, keep(outer, function(v) return not sure[v] end)) end
  for i = 1, random(3) do
    local kind, bound = depth > 0 and random(6) or 6, union(outer, maybe)
    local binds, mayBind = {}, {}
    if kind == 1 then
      local optional, _, optionalMaybe = randomGroup(depth - 1, bound, notInScope(), true)
      group[i], mayBind = {optional = optional}, optionalMaybe
    elseif kind == 2 then
      local left, leftSure, leftMaybe = randomGroup(depth - 1, bound, banned)
      local right, rightSure, rightMaybe = randomGroup(depth - 1, bound, banned)
      group[i] = {union = {left, right}}
      binds, mayBind = keep(leftSure, function(v) return rightSure[v] end), union(leftMaybe, rightMaybe)
    elseif kind == 3 then
      local name = randomTerm(banned, graphNames)
      local named = {[name] = isVariable(name) or nil}
      group[i] = {name = name}
      group[i].graph, binds, mayBind = randomGroup(depth - 1, union(bound, named), banned)
      binds = union(binds, named)
    else
      local triple = {randomTerm(banned, nodes), random(4) == 1 and randomTerm(banned, predicates) or
                      pick(predicates), randomTerm(banned, pick {nodes, numbers})}
      group[i] = {triple = triple}
      for _, term in ipairs(triple) do binds[term] = isVariable(term) or nil end
    end
    sure, maybe = union(sure, binds), union(maybe, union(binds, mayBind))
  end
  if random(3) == 1 then
    local filter = randomExpression(isOptional and banned or notInScope(), 2)
    table.insert(group, random(#group + 1), {filter = filter})
  end
  return group, sure, maybe
end

local function expressionText(e)
  if type(e) == "string" then return e end
  if not e[2] then return ("(%s(%s))"):format(e.op, expressionText(e[1])) end
  return ("(%s %s %s)"):format(expressionText(e[1]), e.op, expressionText(e[2]))
end

local function tripleText(t) return ("%s %s %s ."):format(spell(t[1]), spell(t[2]), spell(t[3])) end

local function groupText(group)
  local parts = {}
  for i, e in ipairs(group) do
    parts[i] = e.triple and tripleText(e.triple)
      or e.filter and "FILTER " .. expressionText(e.filter)
      or e.optional and "OPTIONAL " .. groupText(e.optional)
      or e.union and groupText(e.union[1]) .. " UNION " .. groupText(e.union[2])
      or "GRAPH " .. spell(e.name) .. " " .. groupText(e.graph)
  end
  return "{ " .. table.concat(parts, " ") .. " }"
end

-- True, false, or nil for an error.
local function truth(e, solution)
  if e.op == "bound" then return solution[e[1]] ~= nil end
  if type(e[1]) == "table" then
    local a, b = truth(e[1], solution), e[2] and truth(e[2], solution)
    if e.op == "!" then
      if a == nil then return nil end
      return not a
    end
    local decisive = e.op == "||"
    if a == decisive or b == decisive then return decisive end
    if a == nil or b == nil then return nil end
    return not decisive
  end
  local function value(term) return not isVariable(term) and term or solution[term] end
  local a, b = value(e[1]), value(e[2])
  if not a or not b then return nil end
  if e.op == ">" then return (tonumber(a) or 0) > tonumber(b) end
  return (a == b) == (e.op == "=")
end

local function passesFilters(group, solution)
  for _, e in ipairs(group) do
    if e.filter and not truth(e.filter, solution) then return false end
  end
  return true
end

local function merge(a, b)
  for variable, term in pairs(a) do
    if b[variable] and b[variable] ~= term then return nil end
  end
  return union(a, b)
end

local function match(pattern, terms)
  local solution = {}
  for i, term in ipairs(pattern) do
    if (isVariable(term) and (solution[term] or terms[i]) or term) ~= terms[i] then return nil end
    if isVariable(term) then solution[term] = terms[i] end
  end
  return solution
end

local graphs, evaluate

local function solutionsOf(e, graph)
  if e.optional then return evaluate(e.optional, graph, true) end
  local all = {}
  for _, triple in ipairs(e.triple and graph or {}) do all[#all + 1] = match(e.triple, triple) end
  for _, alternative in ipairs(e.union or {}) do
    for _, solution in ipairs(evaluate(alternative, graph)) do all[#all + 1] = solution end
  end
  for _, name in ipairs(e.graph and graphNames or {}) do
    local named = match({e.name}, {name})
    for _, solution in ipairs(named and evaluate(e.graph, graphs[name]) or {}) do
      all[#all + 1] = merge(solution, named)
    end
  end
  return all
end

function evaluate(group, graph, withoutFilters)
  local solutions = {{}}
  for _, e in ipairs(group) do
    if not e.filter then
      local joined, right = {}, solutionsOf(e, graph)
      for _, left in ipairs(solutions) do
        local before = #joined
        for _, other in ipairs(right) do
          local both = merge(left, other)
          if both and passesFilters(e.optional or {}, both) then joined[#joined + 1] = both end
        end
        if e.optional and #joined == before then joined[#joined + 1] = left end
      end
      solutions = joined
    end
  end
  local kept = {}
  for _, solution in ipairs(solutions) do
    if withoutFilters or passesFilters(group, solution) then kept[#kept + 1] = solution end
  end
  return kept
end

local function loadRandomGraph(name)
  local graph, texts, seen = {}, {}, {}
  for _ = 1, 10 + random(15) do
    local triple = {pick(nodes), pick(predicates), pick(pick {nodes, nodes, numbers})}
    local text = tripleText(triple)
    if not seen[text] then graph[#graph + 1], texts[#texts + 1], seen[text] = triple, text, true end
  end
  q.load(table.concat(texts, "\n"), name)
  return graph
end

local function expectedResult(group)
  local rows = {}
  for i, solution in ipairs(evaluate(group, graphs.default)) do
    local cells = {}
    for column, variable in ipairs(variables) do cells[column] = solution[variable] or "-" end
    rows[i] = table.concat(cells, " ")
  end
  table.sort(rows)
  return table.concat(rows, " | ")
end

for seed = 1, seedCount do
  test("seed " .. seed, function()
    state = seed * 7919
    graphs = {default = loadRandomGraph(), g1 = loadRandomGraph "g1", g2 = loadRandomGraph "g2"}
    local answered = 0
    for _ = 1, 50 do
      local group = randomGroup(random(3), {}, {})
      local query = ("SELECT %s FROM NAMED :g1 FROM NAMED :g2 %s"):format(
          table.concat(variables, " "), groupText(group))
      local expected = expectedResult(group)
      expectEqual({query, q.result(query)}, {query, expected})
      if expected ~= "" then answered = answered + 1 end
    end
    assert(answered >= 5, "too few queries have a solution to show anything")
  end)
end
