// The module's functions for files and directories.
#pragma once

#include "luaglue/lua_call.h"

namespace orlax {

int luaDirent(LuaCall& call);
int luaCheckUTF8(LuaCall& call);

}  // namespace orlax
