#include "luaglue/table_fields.h"

#include "luaglue/lua_call.h"

namespace orlax {

int64_t getIntegerField(LuaStack& lua, int table, std::string_view key) {
  StackGuard guard(lua);
  lua.pushField(table, key);
  return lua.type(-1) == LUA_TNUMBER ? truncateNumber(lua_tonumber(lua.state(), -1)) : 0;
}

bool getBooleanField(LuaStack& lua, int table, std::string_view key, bool fallback) {
  StackGuard guard(lua);
  lua.pushField(table, key);
  return lua.type(-1) == LUA_TBOOLEAN ? lua_toboolean(lua.state(), -1) : fallback;
}

std::string getStringField(LuaStack& lua, int table, std::string_view key) {
  StackGuard guard(lua);
  lua.pushField(table, key);
  return std::string(lua.text(-1));
}

std::string checkStringField(LuaStack& lua, int table, std::string_view key) {
  StackGuard guard(lua);
  lua.pushField(table, key);
  if (!lua.isText(-1)) {
    raiseLuaError("expected string field ", key, " into table argument ", std::to_string(table));
  }
  return std::string(lua.text(-1));
}

}  // namespace orlax
