-- Runs Lua code in a process of its own, and returns what it wrote. `prefix` goes before the shell
-- command: "NAME=value", or "cd DIRECTORY &&".
return function(code, prefix)
  local output, status = shell(("%s LD_PRELOAD='%s' lua5.1 '%s'"):format(
    prefix or "", os.getenv("LD_PRELOAD") or "", scratch("child.lua", code)))
  assert(status == 0, output)
  return output
end
