-- A web server on 127.0.0.1 that serves the script's scratch files until the script ends.
-- http_server.py lists its paths.
--
--   local url = require("http_server").start()
--   scratch("a.ttl", text)  -- is now at url .. "/file/a.ttl"

local program = debug.getinfo(1, "S").source:match("^@(.*)%.lua$") .. ".py"

local server = {}

-- Returns "http://127.0.0.1:PORT", or with a certificate and its key "https://127.0.0.1:PORT".
function server.start(certificate, key)
  local tls = certificate and (" '%s' '%s'"):format(certificate, key) or ""
  local pipe = io.popen(("unset LD_PRELOAD; exec python3 '%s' '%s'%s"):format(program, scratch(""), tls))
  finally(function() pipe:close() end)
  local port = assert(pipe:read("*l"), "the web server did not start")
  return (certificate and "https" or "http") .. "://127.0.0.1:" .. port
end

return server
