/*
 * Finds the Lua state in which the current thread can run Lua code. setLuaState keeps a weak
 * reference to the calling state's lease in the thread's context, and getThreadLuaState follows it
 * while the lease lives. Closing that state runs endLease, which drops the owning reference, and
 * the thread falls back to a state of its own.
 */
#include "frontends/lua/thread_state.h"

#include <new>

#include "frontends/lua/module.h"
#include "frontends/lua/printing.h"
#include "store/support/thread_context.h"

namespace orlax {
namespace {

// A state keeps its Lease in a userdata in its registry, where it is collected only when the state
// is closed. It points to the state's main thread, or to null while only coroutines have called.
using Lease = std::shared_ptr<lua_State*>;
// Only its address counts, as a registry key that no other object shares.
char leaseKey;

Lease* findLease(lua_State* state) {
  lua_pushlightuserdata(state, &leaseKey);
  lua_rawget(state, LUA_REGISTRYINDEX);
  auto* lease = static_cast<Lease*>(lua_touserdata(state, -1));
  lua_pop(state, 1);
  return lease;
}

int endLease(lua_State* state) {
  static_cast<Lease*>(lua_touserdata(state, 1))->reset();
  return 0;
}

bool isMainThread(lua_State* state) {
  const bool isMain = lua_pushthread(state);
  lua_pop(state, 1);
  return isMain;
}

int startLease(LuaCall& call) {
  *findLease(call.state()) = std::make_shared<lua_State*>(nullptr);
  return 0;
}

// The order matters: luaL_openlibs defines a `print` too, and would replace this one if it ran
// later.
int prepareState(lua_State* state) {
  luaL_openlibs(state);
  lua_register(state, "print", luaFunction<threadPrint>);
  openModule(state);
  return 0;
}

}  // namespace

OwnedLuaState newLuaState() {
  OwnedLuaState state(luaL_newstate(), lua_close);
  if (!state) throw std::bad_alloc();
  // Lua errors raised during the setup need a protected call, as outside one Lua would end the
  // process.
  LuaStack(state.get()).protect(0, prepareState);
  return state;
}

lua_State* getThreadLuaState() {
  dbThreadContext& context = dbThreadContext::current();
  // The pointer is not null here, because setLuaState lends a lease only once its main thread is
  // known.
  if (auto lease = context.borrowedLuaState.lock()) return *static_cast<lua_State**>(lease.get());
  if (!context.ownedLuaState) {
    context.ownedLuaState = {newLuaState().release(),
                             [](void* state) { lua_close(static_cast<lua_State*>(state)); }};
  }
  return static_cast<lua_State*>(context.ownedLuaState.get());
}

void makeStateBorrowable(lua_State* state) {
  if (findLease(state)) return;
  lua_pushlightuserdata(state, &leaseKey);
  // The Lease is constructed before the metatable is set, so __gc cannot meet raw memory.
  // startLease comes last, as it finds the Lease through the registry.
  new (lua_newuserdata(state, sizeof(Lease))) Lease();
  lua_createtable(state, 0, 1);
  lua_pushcfunction(state, endLease);
  lua_setfield(state, -2, "__gc");
  lua_setmetatable(state, -2);
  lua_rawset(state, LUA_REGISTRYINDEX);
  callFromLua(state, startLease);
}

void setLuaState(LuaStack& lua) {
  Lease* lease = findLease(lua.state());
  if (!lease || !*lease) return;
  // Only the main thread fills in the pointer. If a coroutine calls first, it is still null and
  // the thread's borrowed state stays as it was; after one call from the main thread, coroutines
  // lend that one.
  if (isMainThread(lua.state())) **lease = lua.state();
  if (**lease) dbThreadContext::current().borrowedLuaState = *lease;
}

}  // namespace orlax
