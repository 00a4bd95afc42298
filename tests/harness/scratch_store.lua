-- Loads the module and opens a small, empty store that is closed when the script ends:
--
--   local store = require "scratch_store"

require "OrlaxStore"

local store = {base = "http://test/", file = scratch("store.db")}

-- Options for rdf.open that keep the store small; those of `extra` take precedence.
function store.options(extra)
  local options = {file = store.file, uri = store.base, poolSize = 1024, quantum = 1024 * 1024,
                   initIndex = 8192}
  for name, value in pairs(extra or {}) do options[name] = value end
  return options
end

-- Closes the store and opens its file again.
function store.reopen(extra)
  rdf.close()
  rdf.open(store.options(extra))
end

-- Starts afresh, with an empty store.
function store.reset() store.reopen {truncate = true} end

store.reset()
finally(rdf.close)
return store
