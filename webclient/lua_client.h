// The client as Lua sees it: the userdata, and the methods that are not requests.
#pragma once

#include "luaglue/lua_call.h"
#include "webclient/lua_xml_parser.h"
#include "webclient/web_client.h"

namespace orlax {

inline constexpr char kClientMetatable[] = "_WEBCLIENT";

struct LuaClient {
  CWebClient web;
  XmlSettings xml;
};

// The client that a method was called on; throws when it is closed. Any Lua code may close it, so
// the reference is of no use after a callback, or after anything that may run a finalizer.
LuaClient& checkClient(LuaCall& call);

int newClient(LuaCall& call);
int newParserClient(LuaCall& call);

int clientClose(LuaCall& call);
int clientFlag(LuaCall& call);
int clientUser(LuaCall& call);
int clientExpandNS(LuaCall& call);
int clientBase(LuaCall& call);

}  // namespace orlax
