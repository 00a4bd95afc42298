-- The RDF/XML grammar, without a store.

require "Drovel"
local documents = require "documents"

local function node(text)
  for prefix, uri in pairs(documents.prefixes) do
    if text:sub(1, #uri) == uri then return prefix .. ":" .. text:sub(#uri + 1) end
  end
  if text:find("^_") then return "_:" .. text:sub(2) end
  if text:find("^genid") then return "_:b" .. text:sub(6) end
  return "<" .. text .. ">"
end

local function literal(text, datatype, language)
  local suffix = language and "@" .. language or "^^" .. node(datatype)
  return '"' .. text:gsub('"', '\\"'):gsub("\n", "\\n") .. '"' .. suffix:gsub("%^%^xsd:string", "")
end

local function read(document, f)
  return Drovel.readTriples(scratch("doc.rdf", documents.text(document)), documents.base, f)
end

cases(documents.valid, function(document, triples)
  local actual, expected = {}, {}
  assert(read(document, function(s, p, o, ...)
    actual[node(s) .. " " .. node(p) .. " " .. (... and literal(o, ...) or node(o))] = true
  end))
  for line in triples:gmatch("%S[^\n]*") do expected[line] = true end
  expectEqual(actual, expected)
end)

cases(documents.refused, function(document, message)
  expectEqual(printed(function() assert(not read(document, function() end)) end), message)
end)

test("deep nesting needs neither the machine's stack nor quadratic time", function()
  local depth, count = 100000, 0
  local open = "<x:p xmlns:x='x:' xml:lang='en' rdf:parseType='Resource'>"
  assert(read("<e:T>" .. open:rep(depth) .. ("</x:p>"):rep(depth) .. "</e:T>",
    function() count = count + 1 end))
  expectEqual(count, depth + 1)
end)
