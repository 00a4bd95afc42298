-- Random rules over random graphs, against a naive bottom-up evaluation.
--
-- Stratified rules must give exactly its triples. Others may be refused; if they are not, what they
-- give must be what their well-founded model holds, which for stratified rules is the same thing.

local queries = require "queries"

local nodes = {"a", "b", "c", "d"}
local predicates = {"p", "q", "r", "s"}
local literals = {"1", '"x"'}
local variables = {"?x", "?y", "?z", "?w"}

local function pick(list) return list[math.random(#list)] end
local function chance(percent) return math.random(100) <= percent end
local function isVariable(term) return term:sub(1, 1) == "?" end
local function isLiteral(term) return term == literals[1] or term == literals[2] end

local function spell(atom)
  local terms = {}
  for i, term in ipairs(atom) do terms[i] = term:match("^%a") and ":" .. term or term end
  return (atom.negated and "not " or "") .. table.concat(terms, " ")
end

local function joined(list, separator, f)
  local texts = {}
  for i, item in ipairs(list) do texts[i] = f(item) end
  return table.concat(texts, separator)
end

-- Generating

local function randomTriple()
  local function node() return pick(chance(12) and predicates or nodes) end
  return {node(), pick(predicates), chance(15) and pick(literals) or node()}
end

local function randomAtom(predicate, usable)
  local atom = randomTriple()
  atom[2] = predicate
  for i, percent in ipairs {85, 8, 80} do
    if chance(percent) then atom[i] = pick(usable) end
  end
  return atom
end

-- Most atoms keep to the order of the predicates, so that most rule sets are stratified.
local function randomRule()
  local level, rule, bound = math.random(#predicates), {}, {}
  local function upTo(last) return predicates[math.random(chance(95) and last or #predicates)] end
  for i = 1, math.random(3) do
    rule[i] = randomAtom(chance(40) and predicates[level] or upTo(level), variables)
    for _, term in ipairs(rule[i]) do bound[#bound + 1] = isVariable(term) and term or nil end
  end
  rule.head = randomAtom(predicates[level], #bound > 0 and chance(97) and bound or variables)
  while level > 1 and chance(35) do
    local atom = randomAtom(upTo(level - 1), variables)
    atom.negated = true
    table.insert(rule, math.random(2, #rule + 1), atom)
  end
  return rule
end

local function randomChainRule()
  local p, q, r = pick(predicates), pick(predicates), pick(predicates)
  local first, second = {"?x", q, "?y"}, {"?y", chance(70) and p or r, "?z"}
  if chance(30) then first, second = second, first end
  return {first, second, head = {"?x", p, "?z"}}
end

-- The reference. A set of triples maps their texts to them.

local function matches(atom, triple, bindings)
  local extended = setmetatable({}, {__index = bindings})
  for i, term in ipairs(atom) do
    if isVariable(term) and not extended[term] then extended[term] = triple[i] end
    if (extended[term] or term) ~= triple[i] then return nil end
  end
  return extended
end

local function anyMatches(atom, triples, bindings)
  for _, triple in pairs(triples) do
    if matches(atom, triple, bindings) then return true end
  end
end

local function fire(rule, step, bindings, known, assumed, derived)
  local atom = rule[step]
  if atom and atom.negated then return fire(rule, step + 1, bindings, known, assumed, derived) end
  if atom then
    for _, triple in pairs(known) do
      local extended = matches(atom, triple, bindings)
      if extended then fire(rule, step + 1, extended, known, assumed, derived) end
    end
    return
  end
  for _, other in ipairs(rule) do
    if other.negated and anyMatches(other, assumed, bindings) then return end
  end
  local head = {}
  for i, term in ipairs(rule.head) do
    head[i] = bindings[term] or term
    if isVariable(head[i]) or i < 3 and isLiteral(head[i]) then return end
  end
  derived[table.concat(head, " ")] = head
end

-- All that follows from the facts when negated atoms are looked up in `assumed`, and its size.
local function fixpoint(rules, facts, assumed)
  local known, size, derived = {}, 0, facts
  repeat
    local sizeBefore = size
    for text, triple in pairs(derived) do
      if not known[text] then known[text], size = triple, size + 1 end
    end
    derived = {}
    for _, rule in ipairs(rules) do fire(rule, 1, {}, known, assumed, derived) end
  until size == sizeBefore
  return known, size
end

-- The triples that certainly hold, and those that possibly do.
local function wellFoundedModel(rules, facts)
  local certain, size, possible = {}, 0, nil
  repeat
    local sizeBefore = size
    possible = fixpoint(rules, facts, certain)
    certain, size = fixpoint(rules, facts, possible)
  until size == sizeBefore
  return certain, possible
end

local function isStratified(rules)
  local function mayAnswer(head, atom)
    for i = 1, 3 do
      if head[i] ~= atom[i] and not isVariable(head[i]) and not isVariable(atom[i]) then return end
    end
    return true
  end
  local function reaches(atom, target, seen)
    for _, rule in ipairs(rules) do
      if not seen[rule] and mayAnswer(rule.head, atom) then
        seen[rule] = true
        for _, next in ipairs(rule) do reaches(next, target, seen) end
      end
    end
    return seen[target]
  end
  for _, rule in ipairs(rules) do
    for _, atom in ipairs(rule) do
      if atom.negated and reaches(atom, rule, {}) then return false end
    end
  end
  return true
end

-- Comparing

-- The seven patterns that keep some of the three terms.
local function callsWith(terms)
  local calls = {}
  for kept = 1, 7 do
    calls[kept] = {"?s", "?p", "?o"}
    for i = 1, 3 do
      if math.floor(kept / 2 ^ (i - 1)) % 2 == 1 then calls[kept][i] = terms[i] end
    end
  end
  return calls
end

-- Appends the label and ?s ?p ?o for each answer to the call.
local function addRows(rows, label, call, triples)
  for _, triple in pairs(triples) do
    local found = matches(call, triple, {})
    if found then
      local function cell(variable) return found[variable] or "-" end
      rows[#rows + 1] = label .. joined({"?s", "?p", "?o"}, " ", cell)
    end
  end
  return rows
end

local function sortedText(rows)
  table.sort(rows)
  return table.concat(rows, " | ")
end

local tally = {stratified = 0, otherAnswered = 0, refused = 0}

-- rowsOf(1) are the rows by the certain triples and rowsOf(2) those by the possible ones.
local function check(query, stratified, rowsOf)
  local ok, result = pcall(queries.result, query)
  local outcome = stratified and "stratified" or ok and "otherAnswered" or "refused"
  tally[outcome] = tally[outcome] + 1
  if outcome == "refused" then return expectContains(result, "depends on its own negation") end
  for bound = 1, 2 do expectEqual({query, result}, {query, sortedText(rowsOf(bound))}) end
end

local dataset = "FROM <left> FROM <right> FROM RULES <rules> "

-- Each call as a query of its own, its terms as constants.
local function checkSingly(probes, model, stratified)
  for _, probe in ipairs(probes) do
    for _, call in ipairs(callsWith(probe)) do
      check("SELECT ?s ?p ?o " .. dataset .. "{ " .. spell(call) .. " }", stratified,
            function(bound) return addRows({}, "", call, model[bound]) end)
    end
  end
end

-- All calls in one query, so that they share tables: over both graphs, and over the left alone.
local function checkTogether(probes, model, leftModel, stratified)
  local calls = callsWith {"?a", "?b", "?c"}
  local function anyOf(order)
    return joined(order, " UNION ", function(i) return "{" .. spell(calls[i]) .. "}" end)
  end
  local query = "SELECT ?a ?b ?c ?s ?p ?o " .. dataset .. "{ GRAPH <probes> { ?a ?b ?c } " ..
                anyOf {7, 3, 6, 5, 1, 4, 2} ..
                " UNION { GRAPH <left> { " .. anyOf {2, 4, 1, 5, 6, 3, 7} .. " } } }"
  check(query, stratified, function(bound)
    local rows = {}
    for _, probe in ipairs(probes) do
      local terms = table.concat(probe, " ") .. " "
      for _, call in ipairs(callsWith(probe)) do
        addRows(rows, terms, call, model[bound])
        addRows(rows, terms, call, leftModel[bound])
      end
    end
    return rows
  end)
end

-- Its triples are new to `facts`, and are added to them.
local function loadRandomGraph(name, size, facts)
  local triples = {}
  for _ = 1, size do
    local triple = randomTriple()
    local text = table.concat(triple, " ")
    if not facts[text] then facts[text], triples[#triples + 1] = triple, triple end
  end
  queries.load(joined(triples, "", function(triple) return spell(triple) .. " .\n" end), name)
  return triples
end

for seed = 1, tonumber(... or 250) do
  math.randomseed(seed)
  local rules = {}
  for i = 1, math.random(2, 6) do rules[i] = chance(20) and randomChainRule() or randomRule() end
  local text = joined(rules, "\n", function(rule)
    return ("{ %s } => { %s }"):format(joined(rule, " . ", spell), spell(rule.head))
  end)

  test(("seed %d:\n%s"):format(seed, text), function()
    rdf.rules.create("rules", ("@prefix : <%s> . "):format(queries.store.base) .. text)
    local facts, stratified, probes = {}, isStratified(rules), loadRandomGraph("probes", 3, {})
    loadRandomGraph("left", 10, facts)
    local leftModel = {wellFoundedModel(rules, facts)}
    loadRandomGraph("right", 6, facts)
    local model = {wellFoundedModel(rules, facts)}
    checkSingly(probes, model, stratified)
    checkTogether(probes, model, leftModel, stratified)
  end)
end

test("the rule sets were of every kind", function()
  assert(tally.stratified > 0 and tally.otherAnswered > 0 and tally.refused > 0, show(tally))
end)
