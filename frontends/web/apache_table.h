#pragma once

#include "frontends/web/web_request.h"
#include "luaglue/lua_stack.h"

namespace orlax {

// Sets the global `apache`, through which Lua code reaches the request. The state must be closed
// before the request ends.
void pushApacheTable(LuaStack& lua, const WebRequest& request);

}  // namespace orlax
