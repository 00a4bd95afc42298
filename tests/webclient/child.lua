-- Runs Lua code in a process of its own, with Drovel loaded and `environment` ("NAME=value ...")
-- set, and returns what it wrote.
local childProcess = require "child_process"

return function(code, environment) return childProcess("require 'Drovel' " .. code, environment) end
