// The closure that rdf.sparql returns.
//
// Its first step runs the query and copies the whole result, so no later change of the store
// reaches it. The copy is freed after the last row, or else with the closure.
#pragma once

#include "frontends/lua/lua_values.h"
#include "luaglue/lua_call.h"

namespace orlax {

inline constexpr char kIteratorMetatable[] = "ORLAX_SPARQL";

// Pushes an iterator over the query that is the string at `queryIndex`.
void pushIterator(LuaCall& call, int queryIndex, ValueForm form);

// The __gc of kIteratorMetatable.
int collectIterator(LuaCall& call);

}  // namespace orlax
