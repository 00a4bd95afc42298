-- /feeds.lua?river=Blies lists the rivers that the water of that one reaches.

apache.setContent "text/plain; charset=utf-8"
local wanted = apache.args().river

-- What a client sends is compared here, and never pasted into the text of a query.
local found = false
for name, fed in rdf.sparql [[
  PREFIX : <http://example.org/rivers#>
  SELECT ?name ?fed FROM RULES <http://example.org/rules>
  WHERE { ?river :name ?name . OPTIONAL { ?river :feeds [ :name ?fed ] } }
  ORDER BY ?fed
]] do
  if name == wanted then
    found = true
    print(name .. " feeds " .. (fed or "no other river"))
  end
end

if not found then
  apache.setStatus(404)
  print "No such river."
end
