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

// Lets threads borrow this state. It may raise a Lua error, and so belongs into luaopen.
void makeStateBorrowable(lua_State* state);

// Makes the calling state, or the one that its coroutine belongs to, this thread's state in use.
void setLuaState(LuaStack& lua);

// luaFunction for the functions that use the store.
template <int (*Function)(LuaCall&)>
int storeFunction(lua_State* state) {
  return callFromLua(state, [](LuaCall& call) {
    setLuaState(call);
    return Function(call);
  });
}

}  // namespace orlax
