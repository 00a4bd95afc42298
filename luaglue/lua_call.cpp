#include "luaglue/lua_call.h"

#include <cmath>
#include <limits>
#include <string>

namespace orlax {

std::string_view LuaCall::string(int index) {
  if (!isText(index)) typeError(index, "string");
  return text(index);
}

double LuaCall::number(int index) const {
  if (!lua_isnumber(state(), index)) typeError(index, "number");
  return lua_tonumber(state(), index);
}

int64_t LuaCall::integer(int index) const { return truncateNumber(number(index)); }

bool LuaCall::boolean(int index) const {
  checkType(index, LUA_TBOOLEAN);
  return lua_toboolean(state(), index);
}

void LuaCall::checkType(int index, int expected) const {
  if (type(index) != expected) typeError(index, lua_typename(state(), expected));
}

void LuaCall::argumentError(int index, std::string_view problem) const {
  lua_Debug frame{};
  if (lua_getstack(state(), 0, &frame)) lua_getinfo(state(), "n", &frame);
  const char* name = frame.name ? frame.name : "?";
  const bool isMethod = frame.namewhat && frame.namewhat == std::string_view("method");
  if (isMethod && --index == 0) raiseLuaError("calling '", name, "' on bad self (", problem, ")");
  raiseLuaError("bad argument #", std::to_string(index), " to '", name, "' (", problem, ")");
}

void LuaCall::typeError(int index, std::string_view expected) const {
  argumentError(index, concat(expected, " expected, got ", luaL_typename(state(), index)));
}

void* LuaCall::userdata(int index, const char* metatable) {
  bool matches = false;
  if (type(index) == LUA_TUSERDATA && lua_getmetatable(state(), index)) {
    pushField(LUA_REGISTRYINDEX, metatable);
    matches = lua_rawequal(state(), -1, -2);
    pop(2);
  }
  if (!matches) typeError(index, metatable);
  return lua_touserdata(state(), index);
}

int callFromLua(lua_State* state, int (*function)(LuaCall&)) {
  LuaCall call(state);
  try {
    return function(call);
  } catch (...) {
    call.pushCurrentError();
  }
  return lua_error(state);
}

int64_t truncateNumber(double number) {
  using Limits = std::numeric_limits<int64_t>;
  if (std::isnan(number)) return 0;
  if (std::abs(number) < -double(Limits::min())) return int64_t(number);
  return number < 0 ? Limits::min() : Limits::max();
}

}  // namespace orlax
