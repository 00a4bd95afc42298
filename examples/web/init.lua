-- Runs whenever the server opens the store. A store that has no rules yet gets the tour's data,
-- which `./dev serve` has put beside this file; a store that has them keeps all that it holds.

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local base = "http://example.org/"

local function hasRuleSet(uri)
  for _, ruleSet in ipairs(rdf.rules.list()) do
    if ruleSet.uri == uri then return true end
  end
  return false
end

if not hasRuleSet(base .. "rules") then
  rdf.graph.import {uri = base, file = here .. "rivers.ttl"}
  rdf.rules.import {uri = base .. "rules", file = here .. "rivers.rules"}
end
