-- Random changes through rdf.graph do to the store what they do to a plain model, in which a graph
-- is a set of triples and a table of the blank nodes that its labels name.

local store = require "scratch_store"
local graph = rdf.graph

local function pick(list) return list[math.random(#list)] end

local iris = {"<s/a>", "<s/b>", "<t/a>", "<t/b>"}
local predicates = {"<s/p>", "<t/p>"}
local blanks = {"_:x", "_:y", "[]"}
local literals = {"1", '"x"'}

-- A Turtle text as a list of triples, each a list of three words.
local function randomTriples()
  local triples = {}
  for i = 1, math.random(3) do
    local subject = pick(math.random(2) == 1 and iris or blanks)
    local object = pick(pick {iris, blanks, literals})
    triples[i] = {subject, pick(predicates), object}
  end
  return triples
end

local function turtle(triples)
  local lines = {}
  for i, triple in ipairs(triples) do lines[i] = table.concat(triple, " ") .. " ." end
  return table.concat(lines, "\n")
end

local function copyOf(value)
  if type(value) ~= "table" then return value end
  local copy = {}
  for key, field in pairs(value) do copy[key] = copyOf(field) end
  return copy
end

local model, lastNode = {}, 0
local function newNode()
  lastNode = lastNode + 1
  return "_:n" .. lastNode
end

local function newGraph() return {triples = {}, labels = {}} end

-- The model's word for a word of a text; nil where retracting names nothing.
local function nodeOf(g, word, add)
  if word == "[]" then return add and newNode() or nil end
  local label = word:match "^_:(.*)"
  if not label then return word end
  if add and not g.labels[label] then g.labels[label] = newNode() end
  return g.labels[label]
end

local function apply(g, triples, add)
  for _, triple in ipairs(triples) do
    local s, o = nodeOf(g, triple[1], add), nodeOf(g, triple[3], add)
    if s and o then g.triples[table.concat({s, triple[2], o}, " ")] = add or nil end
  end
end

-- The copy's blank nodes are new, and keep their labels where the destination has them free.
local function copyInto(source, destination)
  local labelOf, copies = {}, {}
  for label, node in pairs(source.labels) do labelOf[node] = label end
  local function carry(word)
    if not word:find "^_:" then return word end
    if not copies[word] then
      copies[word] = newNode()
      local label = labelOf[word]
      if label and not destination.labels[label] then destination.labels[label] = copies[word] end
    end
    return copies[word]
  end
  for key in pairs(source.triples) do
    local s, p, o = key:match "^(%S+) (%S+) (.+)$"
    destination.triples[table.concat({carry(s), p, carry(o)}, " ")] = true
  end
end

local function relocate(g, old, new)
  local moved, triples = 0, {}
  for key in pairs(g.triples) do
    local relocated = key:gsub("<" .. old, "<" .. new)
    if relocated ~= key then moved = moved + 1 end
    triples[relocated] = true
  end
  g.triples = triples
  return moved
end

-- Each graph has two spellings, which name the same graph.
local names = {"g1", "g2", "g3"}
local function spelling(name) return math.random(2) == 1 and name or name .. "#" end

-- Each operation changes the model as it expects the store to change, and returns what to call.
-- The model is left as it was when the call is to fail.
local operations = {
  function(name)
    local g, triples = newGraph(), randomTriples()
    apply(g, triples, true)
    model[name] = g
    return graph.create, spelling(name), turtle(triples), true
  end,
  function(name)
    return graph.create, spelling(name), turtle(randomTriples()) .. " <s/a>", false
  end,
  function(name)
    local add, triples = math.random(2) == 1, randomTriples()
    if model[name] then apply(model[name], triples, add) end
    return add and graph.add or graph.retract, spelling(name), turtle(triples), model[name] ~= nil
  end,
  function(name)
    local entries, after = {}, copyOf(model)
    for i = 1, 2 do
      local target, add, triples = pick(names), math.random(3) > 1, randomTriples()
      if after and after[target] then
        apply(after[target], triples, add)
      else
        after = nil
      end
      entries[i] = {add and "add" or "retract", spelling(target), turtle(triples)}
    end
    model = after or model
    return graph.update, entries, after ~= nil
  end,
  function(name)
    local destination = pick(names)
    if model[name] and name ~= destination then
      model[destination] = model[destination] or newGraph()
      copyInto(model[name], model[destination])
    end
    return graph.copy, spelling(name), spelling(destination), model[name] ~= nil
  end,
  function(name)
    local destination = pick(names)
    local possible = model[name] ~= nil and not model[destination]
    if possible then model[name], model[destination] = nil, model[name] end
    return graph.rename, spelling(name), spelling(destination), possible
  end,
  function(name)
    local known = model[name] ~= nil
    model[name] = nil
    return graph.delete, spelling(name), known
  end,
  function(name)
    if model[name] then model[name] = newGraph() end
    return graph.clear, spelling(name), model[name] ~= nil
  end,
  function(name)
    local old, new = "s/", "t/"
    if math.random(2) == 1 then old, new = new, old end
    local moved = model[name] and relocate(model[name], old, new)
    return function(...) expectEqual(graph.relocate(...), moved) end, spelling(name), old, new,
           moved ~= nil
  end,
}

local function render(g)
  local lines = {}
  for key in pairs(g.triples) do lines[#lines + 1] = key .. " ." end
  return table.concat(lines, "\n")
end

local function expectModel(step)
  for _, name in ipairs(names) do
    local g = model[name]
    expectEqual({step, name, graph.exists(name)}, {step, name, g ~= nil})
    if g then
      local expected = render(g)
      graph.create("expected", expected)
      expectEqual({step, name, graph.infos(name).tripleCount},
                  {step, name, graph.infos("expected").tripleCount})
      if not graph.equal(name, "expected") then
        error(("step %d: %s is not\n%s"):format(step, name, expected))
      end
    end
  end
end

test("random graph operations change the store as they change the model", function()
  math.randomseed(7)
  for step = 1, 400 do
    local saved, savedNode = copyOf(model), lastNode
    local arguments = {pick(operations)(pick(names))}
    local f, succeeds = arguments[1], arguments[#arguments]
    local ok, message = pcall(f, unpack(arguments, 2, #arguments - 1))
    if succeeds == false then
      assert(not ok, ("step %d should have failed"):format(step))
      model, lastNode = saved, savedNode
    else
      assert(ok, ("step %d: %s"):format(step, tostring(message)))
    end
    if step % 50 == 0 then store.reopen() end
    expectModel(step)
  end
end)
