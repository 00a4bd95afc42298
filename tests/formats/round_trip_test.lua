-- Awkward graphs leave in every format and come back equal.
require "scratch_store"

local ORIGINAL, COPY = "http://doc.test/graph/", "http://elsewhere.test/copy"
local PROLOGUE = [[
  @prefix : <http://ex.test/> .
  @prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .
  @prefix xsd: <http://www.w3.org/2001/XMLSchema#> .
]]

local forms = {
  triples = {format = "triples"},
  turtle = {format = "turtle"},
  xml = {format = "xml"},
  entities = {format = "xml", compact = 1},
  compact = {format = "xml", compact = 2},
}

-- Reads the document in `file` into COPY; one in RDF/XML must also satisfy xmllint.
local function readBack(file, format, document)
  if format == "xml" then
    local complaints, status = shell("xmllint --noout " .. file)
    -- An IRI need not be a URI, which is all that xmllint takes for a namespace.
    local faults = complaints:gsub("[^\n]*is not a valid URI", "")
    assert(status == 0 and not faults:find("error"), complaints .. document)
    rdf.graph.import{uri = COPY, file = file, format = "xml"}
  else
    rdf.graph.create(COPY, readFile(file))
  end
end

-- `lossy` names the forms that are known to change the graph; they must still parse. `check`, if
-- any, is called with each form's name, file and document.
local function roundTrip(lossy, check)
  for name, form in pairs(forms) do
    local file = scratch(name)
    rdf.graph.export{uri = ORIGINAL, file = file, format = form.format, compact = form.compact}
    local document = name .. ":\n" .. readFile(file)
    readBack(file, form.format, document)
    local expected = not (lossy or ""):find(name)
    assert(rdf.graph.equal(ORIGINAL, COPY) == expected, document)
    if check then check(name, file, document) end
  end
end

cases({
  {"an empty graph", ""},
  {"quotes, backslashes and line ends",
   [[:s :p "say \"hi\" twice", "C:\\code\\", "\\u0041 \\c0041 \x", "a\r\nb\rc\td ", "", "\"" .]]},
  {"markup", [==[:s :p "a < b && c > d ]]> &amp;", "<b>x</b>"^^rdf:XMLLiteral .]==]},
  {"languages and datatypes", [[:s :p "v", "v"@en, "v"@en-GB, ""@fr, "v"^^:t, ""^^<urn:t&u> .]]},
  {"beyond ASCII", [[:é :größe "\U0001F600 語" ; <http://ex.test/a×b> :😀, <http://ex.test/×> .]]},
  {"numbers", [[:s :p 0, -2147483648, 3000000000, -1.50, "+.5"^^xsd:decimal, "5"^^xsd:decimal,
                      "-7"^^xsd:decimal, 1.5e20, true .]],
   "compact"},
  {"infinities", [[:s :p "INF"^^xsd:double, "-INF"^^xsd:double, "NaN"^^xsd:double .]], "compact"},
  {"dates", [[:s :p "1969-12-31T23:59:59Z"^^xsd:dateTime, "1815-12-10"^^xsd:dateTime,
                     "soon"^^xsd:dateTime .]], "compact"},
  {"doubles that look like other numbers", ":s :p 1e0, 5e-1 .", "compact"},
  {"local parts that are no names", [[
    @prefix ex: <http://ex.test/> .
    <http://ex.test/a.b> <http://ex.test/1st> <http://ex.test/-x>, <http://ex.test/a:b>, ex:, ex:2 ;
      <http://ex.test/a%20b> <http://ex.test/?q=1&r=2> ; <urn:x:p> <http://ex.test/end.> .]]},
  {"characters that no IRI may hold",
   [[<http://ex.test/a b/"c"> <http://ex.test/%41&<\u003E"\u0009/p> <urn:\u005C{|}^`\u000A> .]]},
  {"the graph's own namespace", "<s> <p> <o>, <>, <#f> ."},
  {"prefixes that clash or are reserved", [[
    @prefix rdf: <http://a.test/> . @prefix xsd: <http://b.test/> . @prefix xml: <http://c.test/> .
    @prefix lt: <http://d.test/> . @prefix ns0: <http://e.test/> . @prefix not: <http://f.test/> .
    rdf:s rdf:p xsd:o ; xml:p lt:o ; lt:p ns0:o ; ns0:p not:o ; <http://g.test/p> "v"^^xsd:t ;
      a "1999-01-01"^^<http://www.w3.org/2001/XMLSchema#dateTime> .]], "compact"},
  {"blank nodes", "_:genid2 :p [], _:genid2, (\"v\" (:a) [ :q _:a× ]), _:label--a_C3_97 ."},
  {"containers", ":s a rdf:Seq ; rdf:_1 :a ; rdf:_3 \"c\" ; rdf:value :b ."},
}, function(text, lossy)
  rdf.graph.create(ORIGINAL, PROLOGUE .. text)
  roundTrip(lossy)
end)

test("labels and prefixes that only RDF/XML can bring in", function()
  rdf.graph.import{uri = ORIGINAL, file = scratch("labels.rdf", [[
    <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns:_a.b="http://h.test/">
      <rdf:Description rdf:nodeID="_x.">
        <_a.b:p rdf:nodeID="not"/><_a.b:p rdf:nodeID="_x_2E"/><_a.b:p>ends in \</_a.b:p>
      </rdf:Description>
    </rdf:RDF>]])}
  roundTrip()
end)

-- Doubles whose digits a short or a bare form would change, each under a property of its own.
local DOUBLES = {"1735516800.123e0", "0.1e0", "0.3333333333333333e0", "-2.5e-7", "1500e0", "3e-5",
                 "18014398509481992e0", "1.7976931348623157e308", "2.2250738585072014e-308",
                 "5e-324", "INF", "-INF", "NaN"}
local XSD_DOUBLE = "http://www.w3.org/2001/XMLSchema#double"

local function isSame(a, b) return a == b or (a ~= a and b ~= b) end

-- Another reader than this store's takes each double of the document as the same xsd:double.
local function expectDoublesForRapper(file, syntax, document)
  local triples, status = shell(("rapper -q -i %s -o ntriples %s %s"):format(syntax, file, ORIGINAL))
  assert(status == 0, triples .. document)
  for index, text in ipairs(DOUBLES) do
    local read, datatype = triples:match('<http://ex.test/d' .. index .. '> "([^"]*)"^^<([^>]*)>')
    assert(datatype == XSD_DOUBLE and isSame(tonumber(read), tonumber(text)),
           text .. " was read as " .. tostring(read) .. "^^" .. tostring(datatype) .. "\n" .. document)
  end
end

test("doubles read back with every digit", function()
  local properties = {}
  for index, text in ipairs(DOUBLES) do
    if not text:find("^%-?%d") then text = '"' .. text .. '"^^xsd:double' end
    properties[index] = (":d%d %s"):format(index, text)
  end
  rdf.graph.create(ORIGINAL, PROLOGUE .. ":s " .. table.concat(properties, " ; ") .. " .")

  local syntaxes = {triples = "ntriples", turtle = "turtle", xml = "rdfxml", entities = "rdfxml"}
  roundTrip("compact", function(name, file, document)
    if syntaxes[name] then expectDoublesForRapper(file, syntaxes[name], document) end
    -- Without datatypes, the values are for people.
    if name == "compact" then expectContains(document, ">1735516800</") end
  end)

  for _, query in ipairs{"CONSTRUCT { ?s ?p ?o } FROM <%s> { ?s ?p ?o }",
                         "DESCRIBE <http://ex.test/s> FROM <%s>"} do
    for format, syntax in pairs{turtle = "turtle", xml = "rdfxml"} do
      local document = printed(rdf.sparql, query:format(ORIGINAL), "print", {format = format})
      local file = scratch("results", document)
      readBack(file, format, document)
      assert(rdf.graph.equal(ORIGINAL, COPY), document)
      expectDoublesForRapper(file, syntax, document)
    end
  end
end)
