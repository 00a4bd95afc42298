-- How results reach Lua. What queries find is tested in tests/query.

local store = require "scratch_store"
local otherThread = assert(package.loadlib(..., "otherThread"))
local base, xsd = store.base, "http://www.w3.org/2001/XMLSchema#"

local function load(turtle) rdf.graph.create(base, turtle) end

-- The rows that an iterator has left; it may yield nil first.
local function rest(iterator)
  local rows = {}
  local function keep(...)
    rows[#rows + 1] = select("#", ...) > 0 and {...} or nil
    return select("#", ...) > 0
  end
  while keep(iterator()) do end
  return rows
end

local date = "1969-07-20T20:17:40Z"

cases({
  -- name, term, plain, typed, as a constant of a template
  {"an IRI", "<c>", base .. "c", {base .. "c", "rdfs:Resource"}, base .. "c"},
  {"a blank node", "_:x", "_:x", {"_:x", "rdfs:Resource"}},
  {"an integer", "7", 7, {7, "xsd:integer"}, 7},
  {"a double", "1.5e0", 1.5, {1.5, "xsd:double"}, 1.5},
  {"a boolean", "false", false, {false, "xsd:boolean"}, false},
  {"a date", '"' .. date .. '"^^<' .. xsd .. "dateTime>", date, {date, "xsd:dateTime"},
   date .. "^^xsd:dateTime"},
  {"a string", '""', "", {"", "xsd:string", ""}, ""},
  {"a tagged string", '"x"@en', "x", {"x", "xsd:string", "en"}, "x"},
  {"a decimal", '"1.50"^^<' .. xsd .. "decimal>", "1.50", {"1.50", xsd .. "decimal"},
   "1.50^^xsd:decimal"},
  {"another literal", '"x"^^<t>', "x", {"x", base .. "t"}, "x^^" .. base .. "t"},
}, function(term, plain, typed, constant)
  local function checkConstant()
    if constant == nil then return end
    local query = "CONSTRUCT { ?s <new> " .. term .. " } { ?s <k> ?v }"
    expectEqual(rdf.sparql2table(query), {{base .. "a", base .. "new", constant}})
    expectEqual(rdf.sparql2tableTyped(query),
                {{{base .. "a", "rdfs:Resource"}, base .. "new", constant}})
    expectEqual(rest(rdf.sparql(query)), {{base .. "a", base .. "new", plain}})
    expectEqual(rest(rdf.sparqlTyped(query))[1][3], typed)
  end
  store.reset()
  load "<a> <k> <v> ."
  checkConstant()  -- which the store does not hold
  rdf.graph.add(base, "<a> <b> " .. term .. " .")
  checkConstant()
  for _, order in ipairs {"", " ORDER BY ?u ?o"} do
    local query = "SELECT ?u ?o { <a> <b> ?o OPTIONAL { <a> <none> ?u } }" .. order
    expectEqual(rdf.sparql2table(query), {{nil, plain}})
    expectEqual(rest(rdf.sparql(query)), {{nil, plain}})
    expectEqual(rdf.sparql2tableTyped(query), {{{}, typed}})
    expectEqual(rest(rdf.sparqlTyped(query)), {{{}, typed}})
  end
end)

test("ASK and DESCRIBE as tables", function()
  load "<a> <b> 1 ."
  expectEqual({rdf.sparql2table "ASK { <a> <b> 1 }", rdf.sparql2tableTyped "ASK { <a> <b> 2 }",
               rdf.sparql2table "DESCRIBE <a>"}, {true, false, {}})
end)

test("many rows and many columns", function()
  local triples, patterns = {}, {}
  for i = 1, 3000 do
    triples[i] = ('<s%d> <n> %d ; <t> "t%d"^^<type%d> .'):format(i, i, i, i % 50)
  end
  load(table.concat(triples))
  local rows = rdf.sparql2tableTyped "SELECT ?n ?s ?t { ?s <n> ?n ; <t> ?t } ORDER BY ?n"
  expectEqual(#rows, 3000)
  for i, row in ipairs(rows) do
    expectEqual({row[1][1], row[2][1], row[3]},
                {i, base .. "s" .. i, {"t" .. i, base .. "type" .. i % 50}})
  end
  for i = 1, 100 do patterns[i] = ("<s%d> <n> ?v%d ."):format(i, i) end
  expectEqual(select(100, rdf.sparql("SELECT * {" .. table.concat(patterns) .. "}")()), 100)
end)

test("the commands print once", function()
  load "<a> <b> 1 ."
  local construct = "CONSTRUCT { ?s <b> ?o } { ?s <b> ?o }"
  expectEqual(printed(rdf.sparql, "ASK { <a> <b> 1 }", "print"), "true")
  expectContains(printed(rdf.sparqlTyped, "SELECT ?s { ?s <b> 1 }", "print"), base .. "a")
  expectContains(printed(rdf.sparql, construct, "print", {format = "XML"}), "<rdf:RDF")
  rdf.graph.create("copy", printed(rdf.sparql, construct, "print", {format = "TURTLE"}))
  assert(rdf.graph.equal(base, "copy"))
  expectContains(printed(rdf.sparql, construct, "explain"), "RETURN")
end)

-- The readers take any bytes, but no document may hold a text that is not UTF-8.
cases({
  {"a stored text, in Turtle", '"\255"', "CONSTRUCT { ?s ?p ?o } { ?s ?p ?o }", "turtle", "Turtle"},
  {"a text of the template, in Turtle", '"x"', 'CONSTRUCT { ?s ?p "\255" } { ?s ?p ?o }', "turtle",
   "Turtle"},
  {"an IRI of the template, in Turtle", '"x"', "CONSTRUCT { ?s ?p <\255> } { ?s ?p ?o }", "turtle",
   "Turtle"},
  {"a described text, in Turtle", '"\255"', "DESCRIBE <a>", "turtle", "Turtle"},
  {"a described text, in RDF/XML", '"\255"', "DESCRIBE <a>", "xml", "XML"},
}, function(object, query, format, name)
  load("<a> <b> " .. object .. " .")
  expectError(name .. " cannot hold a text that is not UTF-8", printed, rdf.sparql, query, "print",
              {format = format})
end)

test("an update is committed, and explaining one changes nothing", function()
  load "<a> <b> 1 ."
  expectContains(printed(rdf.update, "DELETE { ?s <b> ?o } WHERE { ?s <b> ?o }", "explain"),
                 "RETURN")
  expectEqual(printed(rdf.update, "INSERT DATA { <a> <b> 2 }"), "")
  pcall(rdf.update, "nonsense")
  expectEqual(rdf.graph.infos(base).tripleCount, 2)
end)

local query = "SELECT ?s ?o FROM <g> { ?s <b> ?o } ORDER BY ?o"
local function fillGraph()
  rdf.graph.create("g", '_:x <b> "one" . _:y <b> "two" . _:z <b> "zwei" .')
end
local function reuseIds() rdf.graph.create("other", '_:p <q> _:r, _:s, "t", "u", "v" .') end

cases({
  {"an iterator outlives a change", function() rdf.graph.create("g", '_:p <b> "new" .') end},
  {"an iterator outlives its graph", function() rdf.graph.delete "g" reuseIds() end},
  {"an iterator outlives its store", function() store.reset() reuseIds() end},
  {"an iterator holds no lock", function() otherThread "rdf.graph.clear 'g'" end},
}, function(change)
  local iterator = rdf.sparql(query)
  fillGraph()
  expectEqual({iterator()}, {"_:x", "one"})
  change()
  expectEqual(rest(iterator), {{"_:y", "two"}, {"_:z", "zwei"}})
  expectEqual(rest(iterator), {})
end)

test("an iterator waits for a closed store, and may be abandoned", function()
  fillGraph()
  local iterator = rdf.sparql(query)
  iterator()
  rdf.close()
  expectError("database not opened", iterator)
  store.reopen()
  expectEqual({iterator()}, {"_:y", "two"})
  expectError("ORLAX_SPARQL expected", require("OrlaxStore").__gc, io.stdout)
end)

test("print may use the store", function()
  fillGraph()
  local realPrint = print
  print = function() otherThread "rdf.graph.delete 'g'" rdf.close() end
  local ok, message = pcall(rdf.sparql, query, "print")
  print = realPrint
  assert(ok and not rdf.isOpen(), message)
  store.reopen()
end)

test("a finalizer may use the store while a result is pushed", function()
  local triples = {}
  for i = 1, 2000 do triples[i] = ("_:s%d <b> %d ."):format(i, i) end
  rdf.graph.create("g", table.concat(triples))
  collectgarbage()
  local finalized = false
  getmetatable(newproxy(true)).__gc = function()
    store.reset()
    finalized = true
  end
  local rows = rdf.sparql2tableTyped(query)
  assert(finalized and #rows == 2000)
  for i, row in ipairs(rows) do expectEqual(row[1][1], "_:s" .. i) end
end)

test("an iterator gives the rows of a table, across many that repeat a term", function()
  local triples = {}
  for i = 1, 300 do triples[i] = ('<s%d> <n> %d ; <t> "t"^^<type%d> .'):format(i, i, i % 7) end
  load(table.concat(triples))
  local query = "SELECT ?p ?s ?o { ?s ?p ?o } ORDER BY ?p ?o"
  for _, form in ipairs {{rdf.sparql2table, rdf.sparql}, {rdf.sparql2tableTyped, rdf.sparqlTyped}} do
    expectEqual(rest(form[2](query)), form[1](query))
  end
end)
