// The rules by which both Lua modules read the fields of an option table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "luaglue/lua_stack.h"

namespace orlax {

// 0 unless the field holds a number: a numeric string does not count.
int64_t getIntegerField(LuaStack& lua, int table, std::string_view key);

// `fallback` unless the field holds a boolean.
bool getBooleanField(LuaStack& lua, int table, std::string_view key, bool fallback);

// "" unless the field holds a string or a number.
std::string getStringField(LuaStack& lua, int table, std::string_view key);

// Throws unless the field holds a string or a number.
std::string checkStringField(LuaStack& lua, int table, std::string_view key);

}  // namespace orlax
