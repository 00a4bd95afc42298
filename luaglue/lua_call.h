// The boundary between Lua and C++: every function of the Lua modules is written as
//
//   int graphExists(LuaCall& call) { return call.results(exists(call.string(1))); }
//
// and registered as `luaFunction<graphExists>`. It fails by throwing; the Lua error is raised once
// all its C++ objects are gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "luaglue/lua_stack.h"
#include "store/support/text.h"

namespace orlax {

// Fails with the pieces as the message, however long they are.
[[noreturn]] void raiseLuaError(const auto&... pieces) {
  throw std::runtime_error(concat(pieces...));
}

// The frame of a function that Lua has called. The readers of its arguments throw Lua's standard
// argument errors.
class LuaCall : public LuaStack {
 public:
  using LuaStack::LuaStack;

  bool isAbsent(int index) const { return lua_isnoneornil(state(), index); }

  // NUL-terminated and valid while it stays on the stack. A number counts as its text.
  std::string_view string(int index);

  // A numeric string counts as its number.
  double number(int index) const;
  int64_t integer(int index) const;

  bool boolean(int index) const;

  // `expected` is LUA_TTABLE, LUA_TFUNCTION or another of Lua's type codes.
  void checkType(int index, int expected) const;

  [[noreturn]] void argumentError(int index, std::string_view problem) const;
  [[noreturn]] void typeError(int index, std::string_view expected) const;

  // Pushes a userdata that owns `object`, with the registry's metatable of that name. The
  // metatable's __gc has to reset the userdata's owner().
  template <class T>
  void pushObject(std::unique_ptr<T> object, const char* metatable) {
    protect(0, [&](lua_State* state) {
      luaL_getmetatable(state, metatable);
      void* block = lua_newuserdata(state, sizeof(object));
      lua_insert(state, 1);
      lua_setmetatable(state, 1);
      new (block) std::unique_ptr<T>(std::move(object));
      return 1;
    });
  }

  // What pushObject put into the userdata at `index`; empty once it has been reset.
  template <class T>
  std::unique_ptr<T>& owner(int index, const char* metatable) {
    return *static_cast<std::unique_ptr<T>*>(userdata(index, metatable));
  }

 private:
  void* userdata(int index, const char* metatable);
};

// Runs `function`, which returns the number of its results, and raises what it throws.
int callFromLua(lua_State* state, int (*function)(LuaCall&));

template <int (*Function)(LuaCall&)>
int luaFunction(lua_State* state) {
  return callFromLua(state, Function);
}

// Towards zero; a number beyond the range gives its nearest end, and NaN gives 0.
int64_t truncateNumber(double number);

}  // namespace orlax
