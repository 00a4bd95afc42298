-- Installs this build under a new prefix and uses all of it from there.

local cmake, source, build, compiler = ...
package.path = package.path .. ";" .. source .. "/tests/apache/?.lua"
local httpd = require "httpd"
local run, quote = httpd.run, httpd.quote

local prefix = scratch "prefix"
run(("%s --install %s --prefix %s"):format(quote(cmake), quote(build), quote(prefix)))

local function pkgConfig(options)
  local directory = run(("dirname $(find %s -name orlax.pc)"):format(prefix)):match "[^\n]+"
  return run(("PKG_CONFIG_PATH=%s pkg-config %s orlax"):format(directory, options)):match "[^\n]+"
end
local modules = pkgConfig "--variable=libdir"

test("a C program builds with pkg-config's flags alone", function()
  run(("%s -std=c99 -Wall -Werror %s -o %s %s"):format(
    compiler, quote(source .. "/examples/c_host.c"), scratch "host", pkgConfig "--cflags --libs"))
  expectContains(run("ldd " .. scratch "host"), modules .. "/OrlaxStore.so")
  expectContains(run(("cd %s && ./host"):format(scratch "")), "4 triples\n")
end)

test("Lua loads both modules", function()
  package.cpath = modules .. "/?.so"
  require "OrlaxStore"
  assert(require "Drovel")
  expectEqual(rdf.path "OrlaxStore", modules .. "/")
  expectEqual(rdf._VERSION, pkgConfig "--modversion")
end)

test("Apache loads its module, and that the store", function()
  httpd.LIBRARIES = prefix .. "/lib/apache2/modules"
  local server = httpd.new((httpd.SMALL_STORE:gsub("%$LIB", modules))):start()
  expectEqual(server:lua "print(rdf.path 'OrlaxStore')", modules .. "/\n")
end)
