/*
 * Opens and closes the database on behalf of Lua. The parameters come from a table, which is
 * either passed directly or left in the global `database` by a config file that is run first. Both
 * ways meet in openFromTable, which turns the table into COpenParams and gives openDatabase a
 * callback for the init file.
 */
#include <filesystem>
#include <limits>

#include "frontends/lua/functions.h"
#include "frontends/open_close.h"
#include "luaglue/table_fields.h"
#include "platform/host.h"
#include "query/function_libraries.h"
#include "store/model/store.h"

namespace orlax {
namespace {

constexpr uint32_t kDefaultPoolSize = 131072;
constexpr uint32_t kDefaultQuantum = 536870912;
constexpr uint32_t kDefaultInitIndex = 10485760;

// An absent field gives the fallback. The range is checked in 64 bits, before the value is
// narrowed: 4294967295 passes, while 4294967296 would become 0 and is refused.
uint32_t sizeOption(LuaCall& call, int table, std::string_view key, uint32_t fallback) {
  StackGuard guard(call);
  call.pushField(table, key);
  if (call.isAbsent(-1)) return fallback;
  const int64_t size = call.integer(-1);
  if (size < 0 || size > std::numeric_limits<uint32_t>::max()) {
    call.argumentError(table, concat(key, " out of range"));
  }
  return size;
}

// A field that is missing or no table means no libraries. Each path is loaded under an exclusive
// hold of its own, which ends before the next entry is looked at.
void loadSparqlFunctions(LuaCall& call, int table) {
  StackGuard guard(call);
  call.pushField(table, "sparqlFunctions");
  if (call.type(-1) != LUA_TTABLE) return;
  call.forEach(-1, [&](int /*key*/, int value) {
    if (!call.isText(value)) raiseLuaError("sparqlFunctions is a table of dll path");
    const std::string path(call.text(value));
    auto hold = dbMonitorGuard::exclusive(theStore());
    loadFunctionLibrary(path);
  });
}

COpenParams readOpenOptions(LuaCall& call, int table) {
  const auto isOn = [&](std::string_view key) { return getBooleanField(call, table, key, false); };
  COpenParams params;
  params.fileName = checkStringField(call, table, "file");
  params.defaultUri = checkStringField(call, table, "uri");
  if (isOn("noBuffer")) params.attributes |= dbFile::kNoBuffering;
  if (isOn("writeThrough")) params.attributes |= dbFile::kWriteThrough;
  if (isOn("truncate")) params.attributes |= dbFile::kTruncate;
  params.settings.safeMode = isOn("safe");
  params.settings.poolSize = sizeOption(call, table, "poolSize", kDefaultPoolSize);
  params.settings.quantum = sizeOption(call, table, "quantum", kDefaultQuantum);
  params.settings.initIndex = sizeOption(call, table, "initIndex", kDefaultInitIndex);
  params.initFile = getStringField(call, table, "initFile");
  // This comes last, so that a bad option raises its error before a library is loaded.
  loadSparqlFunctions(call, table);
  return params;
}

OpenResult openFromTable(LuaCall& call, int table, IfOpen ifOpen) {
  const COpenParams params = readOpenOptions(call, table);
  // The callback refers to locals of this function, so it may run only during openDatabase.
  return openDatabase(params, ifOpen, [&] {
    if (!params.initFile.empty()) call.runFile(params.initFile);
  });
}

// An empty name stands for conf.lua in the current directory. Both path globals are set before the
// script runs, so it can build file names from them. confPath is normalized and keeps its final
// slash: "/srv/db/../my.lua" gives "/srv/".
OpenResult openFromConfigFile(LuaCall& call, std::string_view name) {
  const std::filesystem::path file = std::filesystem::absolute(name.empty() ? "conf.lua" : name);
  const std::string& path = file.native();
  call.push(executableDirectory());
  call.popIntoGlobal("appPath");
  call.push(file.lexically_normal().remove_filename().native());
  call.popIntoGlobal("confPath");
  try {
    call.runFile(path);
  } catch (const LuaError&) {
    raiseLuaError("error reading config file: ", path);
  }
  call.pushGlobal("database");
  if (call.type(-1) != LUA_TTABLE) {
    raiseLuaError("no 'database' table global variable in config file: ", path);
  }
  // The table is passed by its absolute index, since -1 would mean something else as soon as a
  // field is pushed.
  const OpenResult result = openFromTable(call, call.top(), IfOpen::kKeep);
  if (result == OpenResult::kFailed) {
    raiseLuaError("database parameters error in config file: ", path);
  }
  return result;
}

}  // namespace

int rdfIsOpen(LuaCall& call) { return call.results(isDatabaseOpen()); }

int rdfOpen(LuaCall& call) {
  // An open database gives false before the arguments are looked at.
  if (isDatabaseOpen()) return call.results(false);
  if (call.type(1) != LUA_TTABLE) {
    return call.results(openFromConfigFile(call, call.string(1)) == OpenResult::kOpened);
  }
  if (openFromTable(call, 1, IfOpen::kKeep) == OpenResult::kFailed) {
    raiseLuaError("database parameters error");
  }
  return call.results(false);
}

int rdfClose(LuaCall& /*call*/) {
  closeDatabase();
  return 0;
}

// The comparison becomes the returned int: 1 if opening failed, otherwise 0. The empty stack is
// tested first, because -1 is no valid index there.
int openFromTopTable(LuaCall& call) {
  if (call.top() == 0 || call.type(-1) != LUA_TTABLE) raiseLuaError("no table config parameters");
  return openFromTable(call, call.top(), IfOpen::kReopen) == OpenResult::kFailed;
}

}  // namespace orlax
