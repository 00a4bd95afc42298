// The stack of a Lua state, as C++ code may use it.
//
// Lua raises its errors with longjmp, which skips C++ destructors, and every call of its API that
// allocates or runs a metamethod may raise one. So:
//
// - Nothing here longjmps. A Lua error is thrown as a LuaError.
// - Whatever allocates may run a finalizer, that is, any Lua code. None of it may be called while
//   the store lock is held.
// - Outside protect(), use only those calls of Lua's own API that cannot fail: lua_type,
//   lua_gettop, lua_settop, lua_pop, lua_pushvalue, lua_rawgeti, lua_toboolean, lua_tonumber,
//   lua_touserdata and their like.
// - A function that Lua calls has room for 20 values; an operation here needs 4 of them.
#pragma once

#include <concepts>
#include <lua.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orlax {

// An error that Lua raised. If it reaches luaFunction() it goes on as the value that it was.
class LuaError : public std::runtime_error {
 public:
  LuaError(const std::string& message, bool isText) : runtime_error(message), isText_(isText) {}

  // False when the value was no string and what() only describes it.
  bool isText() const { return isText_; }

 private:
  bool isText_;
};

class LuaStack {
 public:
  explicit LuaStack(lua_State* state) : state_(state) {}

  lua_State* state() const { return state_; }
  int top() const { return lua_gettop(state_); }
  int type(int index) const { return lua_type(state_, index); }
  bool isText(int index) const { return lua_isstring(state_, index); }  // a string or a number
  void pop(int count = 1) { lua_pop(state_, count); }

  // Runs `int body(lua_State*)` as a C function that Lua calls with the top `argumentCount` values,
  // and returns the number of results that replace them. The body may use all of Lua's API, and
  // may throw; while it calls the API, it must have no object with a destructor alive.
  template <class Body>
  int protect(int argumentCount, Body body) {
    return runProtected(argumentCount, &body, [](void* self, lua_State* state) -> int {
      return (*static_cast<Body*>(self))(state);
    });
  }

  // The string at `index`, NUL-terminated and valid while it stays there. A number is first turned
  // into its text, in place; any other value gives "".
  std::string_view text(int index);

  void push(std::nullptr_t) { lua_pushnil(state_); }
  void push(bool value) { lua_pushboolean(state_, value); }
  void push(double value) { lua_pushnumber(state_, value); }
  void push(std::integral auto value) { lua_pushnumber(state_, lua_Number(value)); }
  void push(std::string_view text);
  void push(const char* text) { text ? push(std::string_view(text)) : push(nullptr); }
  void push(lua_CFunction function);
  void pushCopy(int index) { lua_pushvalue(state_, index); }
  void pushTable(int elementCount = 0, int fieldCount = 0);
  void pushField(int table, std::string_view key);
  void pushGlobal(std::string_view name) { pushField(LUA_GLOBALSINDEX, name); }

  // Pushes the values and returns their number: `return call.results(200, body);`
  int results(const auto&... values) {
    (push(values), ...);
    return sizeof...(values);
  }

  // These pop a value into the table below it, or into the globals.
  void popIntoField(std::string_view key);
  void popIntoElement(int position);
  void popIntoGlobal(std::string_view name);

  // Sets an entry of the table at the top.
  void setField(std::string_view key, const auto& value) {
    push(value);
    popIntoField(key);
  }

  // Calls `visit(int keyIndex, int valueIndex)` for each entry of the table. Both are copies on the
  // stack, so text() may be used on them; what `visit` pushes is dropped.
  void forEach(int table, auto visit) {
    table = absolute(table);
    const int key = top() + 1;
    for (push(nullptr); next(table); lua_settop(state_, key)) {
      pushCopy(key);
      visit(key + 2, key + 1);
    }
  }

  // Calls the function below the top `argumentCount` values, as lua_call does.
  void call(int argumentCount, int resultCount);

  // These load a chunk and run it; its results are dropped.
  void runFile(const std::string& path);
  void runText(std::string_view chunk, const char* chunkName);

  // Pushes the value that the exception being handled is to be raised as: a LuaError's own value,
  // or else the message behind the position of the calling Lua code. Drops the rest of the frame.
  void pushCurrentError() noexcept;

 private:
  int absolute(int index) const {
    return index < 0 && index > LUA_REGISTRYINDEX ? top() + 1 + index : index;
  }
  bool next(int table);
  int runProtected(int argumentCount, void* body, int (*run)(void*, lua_State*));

  lua_State* state_;
};

// For the body of a protect().
inline void pushText(lua_State* state, std::string_view text) {
  lua_pushlstring(state, text.data(), text.size());
}

// Puts the top of the stack back at the end of the scope.
class StackGuard {
 public:
  explicit StackGuard(const LuaStack& lua) : state_(lua.state()), top_(lua.top()) {}
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;
  ~StackGuard() { lua_settop(state_, top_); }

 private:
  lua_State* state_;
  int top_;
};

}  // namespace orlax
