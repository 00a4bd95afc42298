// The Lua states in which the library itself runs Lua code.
#pragma once

#include <memory>

#include "luaglue/lua_call.h"

namespace orlax {

using OwnedLuaState = std::unique_ptr<lua_State, void (*)(lua_State*)>;

// A new state with the standard libraries and the module. Its `print` writes to the output sink of
// the calling thread (dbThreadContext::out).
OwnedLuaState newLuaState();

// The state from which this thread last called the module, if its owner has not closed it since;
// otherwise the thread's own, which is made by newLuaState() on first use.
lua_State* getThreadLuaState();

}  // namespace orlax
