#pragma once

#include <lua.hpp>

namespace orlax {

// Registers the table `rdf` and the module's metatables, and returns that of the query iterators.
// A lua_CFunction: it raises Lua errors.
int openModule(lua_State* state);

}  // namespace orlax
