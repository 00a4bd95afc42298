-- Runs Lua code in a process of its own, with Drovel loaded and `environment` ("NAME=value ...")
-- set, and returns what it wrote.
return function(code, environment)
  local script = scratch("child.lua", "require 'Drovel' " .. code)
  local output, status = shell(("LD_PRELOAD='%s' %s lua5.1 '%s'"):format(
    os.getenv("LD_PRELOAD") or "", environment or "", script))
  assert(status == 0, output)
  return output
end
