// Text on its way to and through the global `print`.
#pragma once

#include <string_view>

#include "luaglue/lua_call.h"

namespace orlax {

// Throws "no print function" unless the global `print` is one.
void requirePrint(LuaStack& lua);

// One call of the global `print` with the whole text.
void printCollectedText(LuaStack& lua, std::string_view text);

// The `print` of the library's own states: it writes to the thread's output sink.
int threadPrint(LuaCall& call);

}  // namespace orlax
