// The Lua module `yardstick`, which has one database at a time, as `rdf` has one store.
#include <optional>
#include <vector>

#include "bench/yardstick.h"
#include "luaglue/lua_call.h"

namespace orlax {
namespace {

std::optional<Yardstick> database;

// yardstick.open(path)
int open(LuaCall& call) {
  database.emplace(std::string(call.string(1)));
  return 0;
}

int close(LuaCall& /*call*/) {
  database.reset();
  return 0;
}

// yardstick.load(path) gives the number of triples.
int load(LuaCall& call) { return call.results(database.value().load(std::string(call.string(1)))); }

// yardstick.run({sql, ...}, {text, ...}) prepares the statements once, runs them in turn with each
// text as their parameter, and gives the number of all their rows.
int run(LuaCall& call) {
  std::vector<Yardstick::Statement> statements;
  call.forEach(1, [&](int, int sql) { statements.emplace_back(database.value(), call.text(sql)); });
  int64_t rows = 0;
  call.forEach(2, [&](int, int parameter) {
    for (Yardstick::Statement& statement : statements) {
      statement.bind(1, call.text(parameter));
      rows += statement.run();
    }
  });
  return call.results(rows);
}

constexpr luaL_Reg kFunctions[] = {{"open", luaFunction<open>},
                                   {"close", luaFunction<close>},
                                   {"load", luaFunction<load>},
                                   {"run", luaFunction<run>},
                                   {nullptr, nullptr}};

}  // namespace
}  // namespace orlax

extern "C" int luaopen_yardstick(lua_State* state) {
  luaL_register(state, "yardstick", orlax::kFunctions);
  return 1;
}
