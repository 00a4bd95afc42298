// SPARQL/Update requests, explained and then applied, with LOAD pointed at a proxy that refuses
// every connection.
//
// Explaining changes nothing, and a refused request leaves the store as it was.

#include <cstdlib>

#include "frontends/run_update.h"
#include "store/engine/error.h"
#include "tests/fuzz/fuzz_store.h"

using namespace orlax;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
    setenv(name, "http://127.0.0.1:9", 1);  // the discard port, where nothing listens
  }
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  return 0;
}

namespace {

// As the front ends apply it: what the store throws is told as the reason, after the store has
// rolled back.
bool apply(std::string_view request, COutStream& messages, bool explain) {
  try {
    return runUpdate(request, messages, explain);
  } catch (const dbException& error) {
    messages << error.what();
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::openStore();
  const std::string_view text = fuzz::textOf(data, size);
  const std::string before = fuzz::describeStore();
  COutStream program;
  apply(text, program, /*explain=*/true);
  fuzz::requireUnchanged(before, "explaining an update changes nothing");
  COutStream messages;
  if (apply(text, messages, /*explain=*/false)) {
    fuzz::requireSound();
    fuzz::requireDurableThenRestore();
  } else {
    fuzz::require(!messages.empty(), "a refused update says why");
    fuzz::requireUnchanged(before, "a refused update changes nothing");
  }
  return 0;
}
