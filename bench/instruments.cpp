// The Lua module `instruments`: what the benchmark needs and Lua lacks, a clock and threads.
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "luaglue/lua_call.h"
#include "orlax/orlaxdb.h"

namespace orlax {
namespace {

// instruments.now() gives the seconds of real time since some moment.
int now(LuaCall& call) {
  const auto time = std::chrono::steady_clock::now().time_since_epoch();
  return call.results(std::chrono::duration<double>(time).count());
}

int64_t readAll(const std::vector<std::string>& queries, size_t first) {
  int64_t allRows = 0;
  for (size_t i = 0; i < queries.size(); ++i) {
    const std::string& query = queries[(first + i) % queries.size()];
    OrlaxDBcell* cells = nullptr;
    int rows = 0, columns = 0;
    if (const char* error = OrlaxDB_sparql(query.c_str(), &cells, &rows, &columns)) {
      raiseLuaError(error);
    }
    allRows += rows;
  }
  return allRows;
}

// instruments.read(threads, {query, ...}) has each thread run all the queries through the C
// interface, starting at a different one, and gives the number of all their rows.
int read(LuaCall& call) {
  const int64_t threads = call.integer(1);
  std::vector<std::string> queries;
  call.forEach(2, [&](int, int query) { queries.emplace_back(call.text(query)); });

  std::vector<std::future<int64_t>> readers;
  for (int64_t thread = 0; thread < threads; ++thread) {
    const size_t first = queries.size() * thread / threads;
    readers.push_back(std::async(std::launch::async, readAll, std::cref(queries), first));
  }
  int64_t rows = 0;
  for (std::future<int64_t>& reader : readers) rows += reader.get();
  return call.results(rows);
}

constexpr luaL_Reg kFunctions[] = {
    {"now", luaFunction<now>}, {"read", luaFunction<read>}, {nullptr, nullptr}};

}  // namespace
}  // namespace orlax

extern "C" int luaopen_instruments(lua_State* state) {
  luaL_register(state, "instruments", orlax::kFunctions);
  return 1;
}
