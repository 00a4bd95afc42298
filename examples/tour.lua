-- A tour of Orlax from Lua: ./dev run

require "OrlaxStore"

local here = debug.getinfo(1, "S").source:match("^@(.*/)") or ""
local base = "http://example.org/"
local prefix = "PREFIX : <http://example.org/rivers#> "

local function section(title) print("\n== " .. title) end

-- A store is one file. Its default graph is named by the base URI.
local file = os.tmpname()
rdf.open {file = file, uri = base, truncate = true, poolSize = 4096, quantum = 2 ^ 20,
          initIndex = 8192}

section "Graphs"
rdf.graph.import {uri = base, file = here .. "rivers.ttl"}
rdf.graph.create(base .. "notes", [[
  @prefix : <http://example.org/rivers#> .
  :Rhine :visit [ :place "Basel" ; :year 2019 ] .
]])
rdf.graph.print()
rdf.graph.export {uri = base .. "notes", format = "triples"}

section "SELECT, row by row"
for name, length, mouth in rdf.sparql(prefix .. [[
  SELECT ?name ?length ?mouth
  WHERE { ?river :name ?name ; :length ?length .
          OPTIONAL { ?river :mouth ?mouth }
          FILTER (?length > 250) }
  ORDER BY DESC(?length)
]]) do
  print(("%-8s %5d km  %s"):format(name, length, mouth or ""))
end

section "SELECT, as a table of typed values"
local rows = rdf.sparql2tableTyped(prefix .. [[
  SELECT ?river ?length { ?river :flowsInto :Rhine ; :length ?length FILTER (?length < 400) }
]])
for _, row in ipairs(rows) do
  local river, length = row[1], row[2]
  print(("%s (%s)  %d (%s)"):format(river[1], river[2], length[1], length[2]))
end

section "ASK"
print("Does the Saar flow into the Moselle?",
      rdf.sparql2table(prefix .. "ASK { :Saar :flowsInto :Moselle }"))

section "CONSTRUCT, as Turtle"
rdf.sparql(prefix .. "CONSTRUCT { :Rhine :tributary ?river } WHERE { ?river :flowsInto :Rhine }",
           "print", {format = "turtle"})

section "CONSTRUCT, as RDF/XML"
rdf.sparql(prefix .. "CONSTRUCT { ?river :feeds :Aare } WHERE { ?river :flowsInto :Aare }",
           "print", {format = "xml"})

section "DESCRIBE"
rdf.sparql(prefix .. "DESCRIBE :Reuss", "print")

section "The program of a query"
rdf.sparql(prefix .. "SELECT ?name { ?river :flowsInto :Aare ; :name ?name }", "explain")

section "Rules"
rdf.rules.import {uri = base .. "rules", file = here .. "rivers.rules"}

local function names(pattern)
  local found = {}
  for name in rdf.sparql(prefix .. "SELECT ?name FROM RULES <http://example.org/rules> WHERE { " ..
                         pattern .. " . ?river :name ?name } ORDER BY ?name") do
    found[#found + 1] = name
  end
  return table.concat(found, ", ")
end

print("The Blies feeds: " .. names ":Blies :feeds ?river")
print("Headwaters: " .. names "?river a :Headwater")

section "An update"
rdf.update(prefix .. 'INSERT DATA { :Tauber a :River ; :name "Tauber" ; :flowsInto :Main }')
print("Headwaters now: " .. names "?river a :Headwater")

rdf.close()
os.remove(file)
