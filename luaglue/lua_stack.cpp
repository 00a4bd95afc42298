#include "luaglue/lua_stack.h"

namespace orlax {
namespace {

int runLoadedChunk(lua_State* state, int loadStatus) {
  if (loadStatus != 0) return lua_error(state);
  lua_call(state, 0, 0);
  return 0;
}

}  // namespace

std::string_view LuaStack::text(int index) {
  if (!isText(index)) return "";
  if (type(index) == LUA_TNUMBER) {
    index = absolute(index);
    pushCopy(index);
    protect(1, [](lua_State* state) {
      lua_tostring(state, 1);
      return 1;
    });
    lua_replace(state_, index);
  }
  size_t length = 0;
  const char* bytes = lua_tolstring(state_, index, &length);
  return {bytes, length};
}

void LuaStack::push(std::string_view text) {
  protect(0, [&](lua_State* state) {
    pushText(state, text);
    return 1;
  });
}

void LuaStack::push(lua_CFunction function) {
  protect(0, [&](lua_State* state) {
    lua_pushcfunction(state, function);
    return 1;
  });
}

void LuaStack::pushTable(int elementCount, int fieldCount) {
  protect(0, [&](lua_State* state) {
    lua_createtable(state, elementCount, fieldCount);
    return 1;
  });
}

void LuaStack::pushField(int table, std::string_view key) {
  pushCopy(table);
  protect(1, [&](lua_State* state) {
    pushText(state, key);
    lua_gettable(state, 1);
    return 1;
  });
}

void LuaStack::popIntoField(std::string_view key) {
  protect(2, [&](lua_State* state) {
    pushText(state, key);
    lua_insert(state, 2);
    lua_settable(state, 1);
    return 1;
  });
}

void LuaStack::popIntoElement(int position) {
  protect(2, [&](lua_State* state) {
    lua_rawseti(state, 1, position);
    return 1;
  });
}

void LuaStack::popIntoGlobal(std::string_view name) {
  pushCopy(LUA_GLOBALSINDEX);
  lua_insert(state_, -2);
  popIntoField(name);
  pop();
}

bool LuaStack::next(int table) {
  pushCopy(table);
  lua_insert(state_, -2);
  return protect(2, [](lua_State* state) { return lua_next(state, 1) ? 2 : 0; }) != 0;
}

void LuaStack::call(int argumentCount, int resultCount) {
  protect(argumentCount + 1, [&](lua_State* state) {
    lua_call(state, argumentCount, resultCount);
    return lua_gettop(state);
  });
}

void LuaStack::runFile(const std::string& path) {
  protect(0, [&](lua_State* state) {
    return runLoadedChunk(state, luaL_loadfile(state, path.c_str()));
  });
}

void LuaStack::runText(std::string_view chunk, const char* chunkName) {
  protect(0, [&](lua_State* state) {
    return runLoadedChunk(state, luaL_loadbuffer(state, chunk.data(), chunk.size(), chunkName));
  });
}

}  // namespace orlax
