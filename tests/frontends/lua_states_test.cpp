// The module inside Lua states that a C host makes.

#include <gmock/gmock.h>

#include <cstdlib>
#include <lua.hpp>
#include <string>
#include <thread>

#include "tests/frontends/c_store.h"

namespace orlax::test {
namespace {

using LuaStates = CStore;

// A state whose allocations fail from a chosen one on.
class HostState {
 public:
  // Lua allocates through `allocate` already inside lua_newstate, so allocationsLeft_ must be set
  // by then. It is, because it is declared before state_.
  HostState() : state_(lua_newstate(allocate, this)) {
    luaL_openlibs(state_);
    lua_cpcall(state_, luaopen_OrlaxStore, nullptr);
    // Returning 2 hands back the top two stack values: what tstore_lua_open left on top, expected
    // to be the table itself, and its integer result.
    lua_register(state_, "openFromTable", [](lua_State* state) {
      lua_pushinteger(state, tstore_lua_open(state));
      return 2;
    });
  }
  ~HostState() { lua_close(state_); }

  lua_State* get() const { return state_; }

  // The code's result or error.
  std::string run(const std::string& code, int allocationsAllowed = -1) {
    // The limit covers the call alone. Compiling comes before it, and it is lifted before the
    // result is read, since turning a number into a string allocates.
    if (luaL_loadstring(state_, code.c_str()) == 0) {
      allocationsLeft_ = allocationsAllowed;
      lua_pcall(state_, 0, 1, 0);
      allocationsLeft_ = -1;
    }
    // lua_isstring accepts numbers too, so a result of 0 comes back as "0"; nil or a table gives
    // "".
    std::string result = lua_isstring(state_, -1) ? lua_tostring(state_, -1) : "";
    lua_pop(state_, 1);
    return result;
  }

 private:
  static void* allocate(void* self, void* block, size_t oldSize, size_t size) {
    int& left = static_cast<HostState*>(self)->allocationsLeft_;
    if (size == 0) {
      std::free(block);
      return nullptr;
    }
    // Only growth is counted or refused, as Lua relies on frees and shrinking to succeed. With 2
    // left, two growing requests pass, and those after them fail until `run` lifts the limit. A
    // refused block stays as it was.
    if (size > oldSize && left == 0) return nullptr;
    if (size > oldSize && left > 0) --left;
    return std::realloc(block, size);
  }

  int allocationsLeft_ = -1;
  lua_State* state_;
};

TEST_F(LuaStates, ACoroutineLeavesTheThreadsStateRunning) {
  lua_State* own = OrlaxDB_lua_State();
  // The collection frees the finished coroutine after it has used the module. The thread's own
  // state must not go with it.
  EXPECT_EQ(exec("x = 1 coroutine.wrap(function() rdf.graph.list() end)() collectgarbage()"), "");
  EXPECT_EQ(OrlaxDB_lua_State(), own);
  EXPECT_EQ(exec("print(x)"), "1\n");
}

TEST_F(LuaStates, AHostsStateIsBorrowedUntilItIsClosed) {
  EXPECT_EQ(exec("owner = 'library'"), "");
  {
    HostState host;
    host.run("owner = 'host' rdf.graph.list()");
    host.run("coroutine.wrap(function() rdf.graph.list() end)() collectgarbage()");
    EXPECT_EQ(OrlaxDB_lua_State(), host.get());
    EXPECT_EQ(exec("error(owner, 0)"), "host");
    // This finalizer runs inside lua_close, so the module is called once more while the host's
    // state is going away.
    host.run("last = newproxy(true) getmetatable(last).__gc = rdf.graph.list");
  }
  EXPECT_EQ(exec("print(owner)"), "library\n");
}

TEST_F(LuaStates, OpeningFromATableReplacesTheOpenStore) {
  HostState host;
  host.run("rdf.graph.create('g', '<a> <b> 1 .')");
  // The options are written as Lua fields, so they fit into a table as they stand. Graph g is gone
  // only if the new store replaced the old one.
  EXPECT_EQ(host.run("local t = {truncate = true, " + options +
                     "} local same, result = openFromTable(t) " +
                     "return same == t and not rdf.graph.exists('g') and result"),
            "0");
  EXPECT_EQ(host.run("return select(2, openFromTable {file = '/no/a.db', uri = ''})"), "1");
  EXPECT_THAT(host.run("openFromTable()"), testing::HasSubstr("no table config parameters"));
}

// AddressSanitizer adds the check that nothing leaks.
TEST_F(LuaStates, RunningOutOfMemoryAnywhereLeavesTheLockFree) {
  const std::string code = R"(
    print = function() end
    rdf.graph.update {{"add", "http://test/", '<a> <b> 1, "x", _:b, "y"^^<t> .'}}
    rdf.graph.list() rdf.rules.list() rdf.nspace.list() rdf.graph.triplesTyped "http://test/"
    rdf.graph.export {uri = "http://test/"} rdf.graph.exists(12) rdf.stats()
    rdf.sparql2tableTyped 'CONSTRUCT { ?s <c> "z"^^<t> } { ?s ?p ?o }'
    for s, p, o in rdf.sparqlTyped "SELECT * { ?s ?p ?o }" do end
    pcall(rdf.graph.delete, "none")
    return {} and "done")";
  // Allows 0 allocations, then 1, then 2, so that the failure moves through the code one
  // allocation at a time until a run completes.
  for (int allowed = 0;; ++allowed) {
    const std::string result = HostState().run(code, allowed);
    // The host state is already closed here. A lock left behind by the failed run would block this
    // thread and hang the join.
    std::thread([] { EXPECT_STREQ(OrlaxDB_update(""), nullptr); }).join();
    if (result == "done") break;
    ASSERT_EQ(result, "not enough memory") << allowed;
  }
}

}  // namespace
}  // namespace orlax::test
