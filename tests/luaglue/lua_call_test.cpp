/*
 * Each case runs a chunk in a new Lua state, where one of the small functions here is the global
 * f, and compares the text of what the chunk returns, or of its error, with the expected text.
 * Functions that can fail hold a Guard, and run checks after every chunk that none is left, so an
 * error that jumps over a C++ frame without unwinding it is noticed.
 */
#include "luaglue/lua_call.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "luaglue/table_fields.h"
#include "store/support/error_text.h"

namespace orlax {
namespace {

int liveGuards = 0;

struct Guard {
  Guard() { ++liveGuards; }
  ~Guard() { --liveGuards; }
};

int checkArguments(LuaCall& call) {
  Guard guard;
  const std::string_view text = call.string(1);
  return call.results(text, call.integer(2));
}

// The yardstick for checkArguments: it uses the plain Lua API, so both must agree on conversions
// and on the wording of each error.
int checkArgumentsAsLuaDoes(lua_State* state) {
  lua_pushstring(state, luaL_checkstring(state, 1));
  lua_pushinteger(state, luaL_checkinteger(state, 2));
  return 2;
}

int callBack(LuaCall& call) {
  Guard guard;
  call.call(0, 1);
  return 1;
}

int readFields(LuaCall& call) {
  Guard guard;
  const std::string required = checkStringField(call, 1, "required");
  return call.results(required, getStringField(call, 1, "text"), getIntegerField(call, 1, "number"),
                      getBooleanField(call, 1, "flag", true));
}

int joinEntries(LuaCall& call) {
  std::string joined;
  // Keys and values are joined without a separator: {'a', 7, 'c'} gives 1a, 27 and 3c.
  call.forEach(1, [&](int key, int value) { joined += concat(call.text(key), call.text(value)); });
  return call.results(joined);
}

int throwInsideProtect(LuaCall& call) {
  Guard guard;
  // The text holds a percent sign, so it would come out changed if it were ever used as a format.
  return call.protect(0, [](lua_State*) -> int { throwText("100%s sure"); });
}

// What the Lua code returns, or else its error.
std::string run(const std::string& code, lua_CFunction function) {
  const std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
  luaL_openlibs(state.get());
  lua_register(state.get(), "f", function);
  // A failed load or call leaves its message on the stack, where the loop below reads it like a
  // result.
  if (luaL_loadbuffer(state.get(), code.data(), code.size(), "=code") == 0) {
    lua_pcall(state.get(), 0, LUA_MULTRET, 0);
  }
  std::string results;
  for (int i = 1; i <= lua_gettop(state.get()); ++i) {
    if (i > 1) results += ",";
    if (lua_isboolean(state.get(), i)) {
      results += lua_toboolean(state.get(), i) ? "true" : "false";
    } else {
      results += LuaStack(state.get()).text(i);
    }
  }
  EXPECT_EQ(liveGuards, 0) << code;
  return results;
}

TEST(LuaCall, ReadsAndRefusesArgumentsAsLuaDoes) {
  // Method calls are among the cases because Lua words argument errors differently for them, and
  // pcall because it calls f from C rather than from a Lua line.
  for (const char* code : {"return f(1.5, '-2.7')", "f()", "f('a', {})", "({m = f}):m()",
                           "string.m = f; ('a'):m('b')", "return pcall(f, true)"}) {
    EXPECT_EQ(run(code, luaFunction<checkArguments>), run(code, checkArgumentsAsLuaDoes));
  }
}

TEST(LuaCall, NoFailureSkipsADestructor) {
  const struct {
    lua_CFunction function;
    const char* code;
    const char* expected;
  } cases[] = {
      {luaFunction<callBack>, "f(function() error('as it is', 0) end)", "as it is"},
      {luaFunction<callBack>,
       "local e = {} return select(2, pcall(f, function() f(function() error(e) end) end)) == e",
       "true"},
      {luaFunction<callBack>,
       "return coroutine.resume(coroutine.create(function() f(coroutine.yield) end))",
       "false,attempt to yield across metamethod/C-call boundary"},
      {luaFunction<callBack>, "local function g() f(g) end g()", "C stack overflow"},
      {luaFunction<readFields>, "f(setmetatable({}, {__index = function() error('index', 0) end}))",
       "index"},
      {luaFunction<readFields>, "f{required = true}",
       "code:1: expected string field required into table argument 1"},
      {luaFunction<throwInsideProtect>, "\nf()", "code:2: 100%s sure"},
  };
  for (const auto& [function, code, expected] : cases) EXPECT_EQ(run(code, function), expected);
}

TEST(LuaCall, ReadsTables) {
  EXPECT_EQ(
      run("return f{required = 1, text = 2, number = 3.9, flag = false}", luaFunction<readFields>),
      "1,2,3,false");
  // Optional fields of the wrong type count as absent: an empty text, 0, and the default true that
  // readFields passes for the flag.
  EXPECT_EQ(
      run("return f{required = '', text = {}, number = 'x', flag = 0}", luaFunction<readFields>),
      ",,0,true");
  EXPECT_EQ(run("return f{'a', 7, 'c'}", luaFunction<joinEntries>), "1a273c");
}

}  // namespace
}  // namespace orlax
