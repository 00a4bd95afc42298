-- Runs whenever the server opens the store. A store that has no rules yet gets the tour's data,
-- which `./dev serve` has put beside this file.

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local base = "http://example.org/"

if not rdf.rules.list()[base .. "rules"] then
  rdf.graph.import {uri = base, file = here .. "rivers.ttl"}
  rdf.rules.import {uri = base .. "rules", file = here .. "rivers.rules"}
end
