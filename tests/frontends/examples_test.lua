local childProcess = require "child_process"
local examples, cHost = ...

test("the tour", function()
  local output = childProcess(("dofile %q"):format(examples .. "/tour.lua"))
  for _, line in ipairs {
    "Moselle    544 km  Koblenz\n",
    "http://example.org/rivers#Aare (rdfs:Resource)  288 (xsd:integer)\n",
    "Does the Saar flow into the Moselle?\ttrue\n",
    '<ns0:feeds rdf:resource="http://example.org/rivers#Aare"/>\n',
    "The Blies feeds: Moselle, Rhine, Saar\n",
    "Headwaters: Blies, Main, Neckar, Reuss\n",
    "Headwaters now: Blies, Neckar, Reuss, Tauber\n",
  } do expectContains(output, line) end
end)

test("the example of the README", function()
  local readme = readFile(examples .. "/../README.md")
  local code, output = readme:match("```lua\n(.-)```%s*```\n%$ [^\n]*\n(.-)```")
  assert(code, "the README has no Lua example followed by its output")
  expectEqual(childProcess(code, ("cd '%s' &&"):format(scratch "")), output)
end)

test("the C host", function()
  expectEqual({shell(("cd '%s' && '%s'"):format(scratch "", cHost))}, {
    '<http://example.org/rivers#Saar> "Saar" 246\n' ..
    '<http://example.org/rivers#Main> "Main" 525\n4 triples\n', 0})
end)
