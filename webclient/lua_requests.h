// The client's request methods.
//
// - A bad argument is a Lua error, and so is an error in a callback. Every other failure is a
//   result: a status and a text, with status 0 for a failed transfer.
// - Once a request is sent it no longer needs its client, which a callback may close or use again.
#pragma once

#include "luaglue/lua_call.h"

namespace orlax {

int clientGet(LuaCall& call);
int clientPost(LuaCall& call);
int clientPut(LuaCall& call);
int clientGetXml(LuaCall& call);
int clientPostXml(LuaCall& call);
int clientGetTriples(LuaCall& call);
int clientPostTriples(LuaCall& call);

}  // namespace orlax
