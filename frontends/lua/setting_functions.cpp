#include "frontends/lua/functions.h"
#include "frontends/lua/printing.h"
#include "frontends/transaction.h"
#include "platform/host.h"
#include "store/engine/memory_statistics.h"
#include "store/model/store.h"
#include "store/support/thread_context.h"

namespace orlax {
namespace {

// Returns a copy, which is made before the hold ends.
std::string databasePath() {
  auto hold = dbMonitorGuard::shared(theStore());
  return theStore().filePath;
}

std::string listPragmas(const Pragmas& pragmas) {
  // Indexed by the value of NamespacesMode, so the order and number of these texts must follow
  // that enum.
  constexpr std::string_view kModes[] = {"0 (standard)", "1 (automatic for usual namespaces)",
                                         "2 (automatic: find if possible)"};
  return concat("namespaces=\t", kModes[int(pragmas.namespaces)], "\n",          //
                "langage=\t", pragmas.langage, "\n",                             //
                "printLangage=\t", pragmas.printLangage ? "true\n" : "false\n",  //
                "stampAsDate=\t", pragmas.stampAsDate ? "true\n" : "false\n");
}

NamespacesMode namespacesMode(double number) {
  const int64_t mode = truncateNumber(number);
  // The check precedes the cast: 3 raises an error here and so cannot become an index past the end
  // of kModes.
  if (mode < 0 || mode > int(NamespacesMode::kUsualAndStored)) raiseLuaError("0,1,2 allowed");
  return NamespacesMode(mode);
}

}  // namespace

int rdfPath(LuaCall& call) {
  const std::string_view option = call.string(1);
  if (option == "db") return call.results(databasePath());
  if (option == "loader") return call.results(executableDirectory());
  if (option == "OrlaxStore") return call.results(libraryDirectory());
  raiseLuaError("unknown option '", option, "'");
}

// Without arguments it prints the settings. A name matches in any case of its ASCII letters. The
// two switches follow Lua's truth rule: only false, nil or a missing value turns them off, so 0
// turns them on. For "namespaces", lua_tonumber gives 0 for a value that is no number, which
// selects mode 0.
int rdfPragma(LuaCall& call) {
  Pragmas& pragmas = dbThreadContext::current().pragmas;
  if (call.top() == 0) {
    printCollectedText(call, listPragmas(pragmas));
    return 0;
  }
  const std::string name = asciiLower(call.string(1));
  if (name == "langage") {
    pragmas.langage = call.string(2);
  } else if (name == "printlangage") {
    pragmas.printLangage = lua_toboolean(call.state(), 2);
  } else if (name == "stampasdate") {
    pragmas.stampAsDate = lua_toboolean(call.state(), 2);
  } else if (name == "namespaces") {
    pragmas.namespaces = namespacesMode(lua_tonumber(call.state(), 2));
  } else {
    raiseLuaError("unknown pragma '", name, "'");
  }
  return 0;
}

int rdfStats(LuaCall& call) {
  COutStream report;
  {
    WriteTransaction exclusiveHold;
    printMemoryStatistics(theStore(), report);
  }
  return call.results(report.view());
}

}  // namespace orlax
