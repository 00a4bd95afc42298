// The module's functions for URLs and their cookies.
#pragma once

#include "luaglue/lua_call.h"

namespace orlax {

int luaEncode(LuaCall& call);
int luaUrlParse(LuaCall& call);
int luaUrlJoin(LuaCall& call);
int luaSetCookie(LuaCall& call);
int luaGetCookie(LuaCall& call);

}  // namespace orlax
