local httpd = require "httpd"
local xpath = httpd.xpath

local server = httpd.start()

local ODD = 'http://ex.test/a?b=%41&c+d#e'
local ODD_LINK = "http://ex.test/a?b=%2541%26c%2Bd%23e"

server:uploadTurtle("urn:z", "<urn:a> <urn:b> 1, 2 .")
server:lua(([[
  rdf.graph.import{uri = %q, file = %q, ontology = true}
  rdf.rules.create(%q, "<urn:q>(?x,?y) :- <urn:p>(?x,?y), not <urn:p>(?y,?x).")
]]):format(ODD, server:write("data/a.ttl", "<urn:a> <urn:b> <urn:odd> ."), ODD))

local function fetchUndated(target, type)
  local reply = server:fetch(target)
  expectEqual({reply.status, reply.type}, {200, type .. "; charset=utf-8"})
  return (reply.body:gsub("%d%d%d%d%-%d%d%-%d%dT%d%d:%d%d:%d%dZ", "DATE"))
end

local function htmlPage(title, rows)
  return '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">\n<HTML>\n<HEAD>\n<TITLE>' ..
         title .. '</TITLE>\n</HEAD>\n<BODY>\n<table border="1" width="100%">\n' ..
         table.concat(rows) .. "</TABLE>\n</BODY>\n</HTML>\n"
end

test("the graphs as HTML, in the order of their URIs", function()
  local page = fetchUndated("/store/%25s%22?graphs&format=turtle", "text/html")
  expectEqual(page, htmlPage("Graph in RDF store", {
    "<tr><th>uri</th><th>type</th><th>timeStamp (last Update)</th><th>nb Triples</th></tr>\n",
    '<tr><td><a href="/store/%25s%22?graph=' .. ODD_LINK .. '">',
    "http://ex.test/a?b=%41&amp;c+d#e</a></td><td>gro:Ontology</td><td>DATE</td><td>1</td></tr>",
    '<tr><td><a href="/store/%25s%22?graph=http://store.test/">http://store.test/</a></td>',
    "<td>rdfs:Resource</td><td>DATE</td><td>0</td></tr>",
    '<tr><td><a href="/store/%25s%22?graph=urn:z">urn:z</a></td>',
    "<td>rdfs:Resource</td><td>DATE</td><td>2</td></tr>"}))
end)

test("the rule sets as HTML", function()
  local page = fetchUndated("/store?rules", "text/html")
  expectContains(page, "<tr><th>uri</th><th>source</th><th>timeStamp (last Update)</th>" ..
    '<th>nb rules</th><th>With negation</th></tr>\n<tr><td><a href="/store?rule=' .. ODD_LINK ..
    '">http://ex.test/a?b=%41&amp;c+d#e</a></td><td></td><td>DATE</td><td>1</td><td>true</td></tr>')
  expectContains(page, ">http://store.test/rdfs/</a>")
end)

test("a link leads to its own graph or rule set", function()
  local function follow(catalogue)
    return server:fetch(server:fetch(catalogue).body:match('href="(.-)"')).body
  end
  expectContains(follow("/store/%3F%23?graphs"), "<urn:odd>")
  expectContains(follow("/store?rules"), "not <urn:p>(?y,?x)")
  local answer = server:exchange("GET http://orlax.test/store/%3F?rules HTTP/1.0\r\n\r\n")
  expectContains(answer, '<a href="/store/%3F?rule=')
end)

local function typed(name, type, value)
  return ('\t\t<gro:%s rdf:datatype="http://www.w3.org/2001/XMLSchema#%s">%s</gro:%s>\n'):format(
    name, type, value, name)
end

cases({
  {"the graphs as RDF/XML", "graphs",
   '\t<gro:Ontology rdf:about="http://ex.test/a?b=%41&amp;c+d#e" >\n' ..
   '\t\t<gro:storeURL rdf:resource="/store?graph=' .. ODD_LINK .. '" />\n' ..
   typed("timeStamp", "dateTime", "DATE") .. typed("tripleCount", "integer", 1) ..
   "\t</gro:Ontology>\n", "3"},
  {"the rule sets as RDF/XML", "rules",
   '\t<gro:rules rdf:about="http://ex.test/a?b=%41&amp;c+d#e">\n' ..
   "\t\t<gro:source></gro:source>\n" ..
   typed("timeStamp", "dateTime", "DATE") .. typed("nbRules", "integer", 1) ..
   typed("withNegation", "boolean", "true") .. "\t</gro:rules>\n", "2"},
}, function(action, entry, count)
  local document = fetchUndated("/store?format=RDF&" .. action, "application/rdf+xml")
  expectContains(document, '\txmlns:gro="urn:orlax:catalogue#">\n' .. entry)
  expectEqual(xpath(document, "count(/*/*)"), count)
end)
