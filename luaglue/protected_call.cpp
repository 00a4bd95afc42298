// How LuaStack gets into a protected call, and errors out of one, without a step that can fail
// unprotected.

#include <exception>

#include "luaglue/lua_stack.h"
#include "store/support/error_text.h"
#include "store/support/text.h"

namespace orlax {
namespace {

struct Job {
  void* body;
  int (*run)(void*, lua_State*);
  std::exception_ptr thrown;
};

// Pushing a C function allocates, so each state keeps a closure of runJob in its registry under
// this address. The closure's upvalue holds the last error value that was no string.
char runnerKey;

int runJob(lua_State* state) {
  Job& job = *static_cast<Job*>(lua_touserdata(state, -1));
  lua_pop(state, 1);
  try {
    return job.run(job.body, state);
  } catch (...) {
    job.thrown = std::current_exception();
    return 0;
  }
}

int installRunner(lua_State* state) {
  lua_pushlightuserdata(state, &runnerKey);
  lua_pushnil(state);
  lua_pushcclosure(state, runJob, 1);
  lua_rawset(state, LUA_REGISTRYINDEX);
  return 0;
}

// Pushes the runner, or else an error message.
bool pushRunner(lua_State* state) {
  lua_pushlightuserdata(state, &runnerKey);
  lua_rawget(state, LUA_REGISTRYINDEX);
  if (!lua_isnil(state, -1)) return true;
  lua_pop(state, 1);
  return lua_cpcall(state, installRunner, nullptr) == 0 && pushRunner(state);
}

// Replaces the arguments by the job's results, or else by an error value.
bool callRunner(lua_State* state, int argumentCount, Job& job) {
  const bool ready = pushRunner(state);
  lua_insert(state, -1 - argumentCount);
  if (!ready) {
    lua_pop(state, argumentCount);
    return false;
  }
  lua_pushlightuserdata(state, &job);
  return lua_pcall(state, argumentCount + 1, LUA_MULTRET, 0) == 0;
}

LuaError popError(lua_State* state) {
  if (lua_type(state, -1) == LUA_TSTRING) {
    LuaError error(std::string(LuaStack(state).text(-1)), true);
    lua_pop(state, 1);
    return error;
  }
  LuaError error(concat("(error object is a ", luaL_typename(state, -1), " value)"), false);
  pushRunner(state);
  lua_insert(state, -2);
  lua_setupvalue(state, -2, 1);
  lua_pop(state, 1);
  return error;
}

// Leaves one string on the stack: the message, or Lua's own when there is no memory for it.
void pushMessage(lua_State* state, std::string_view text, bool withPosition) {
  auto body = [&] {
    // Level 0 is the runner and level 1 the function that failed.
    withPosition ? luaL_where(state, 2) : lua_pushliteral(state, "");
    pushText(state, text);
    lua_concat(state, 2);
    return 1;
  };
  Job job{
      &body, [](void* self, lua_State*) { return (*static_cast<decltype(body)*>(self))(); }, {}};
  callRunner(state, 0, job);
}

}  // namespace

int LuaStack::runProtected(int argumentCount, void* body, int (*run)(void*, lua_State*)) {
  const int base = top() - argumentCount;
  Job job{body, run, {}};
  if (!callRunner(state_, argumentCount, job)) throw popError(state_);
  if (job.thrown) std::rethrow_exception(job.thrown);
  return top() - base;
}

void LuaStack::pushCurrentError() noexcept {
  lua_settop(state_, 0);
  try {
    throw;
  } catch (const LuaError& error) {
    if (error.isText()) return pushMessage(state_, error.what(), false);
    pushRunner(state_);
    lua_getupvalue(state_, -1, 1);
  } catch (const std::bad_alloc&) {
    pushMessage(state_, "not enough memory", false);
  } catch (...) {
    pushMessage(state_, currentErrorText(), true);
  }
}

}  // namespace orlax
