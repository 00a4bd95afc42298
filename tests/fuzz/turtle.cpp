// Turtle, N-Triples and rule texts, in the four ways that a text reaches the store. The first byte
// chooses the way; the rest is the text.
//
// A load that fails leaves the store as it was. So does adding or retracting that is rolled back.

#include "formats/turtle/turtle_load.h"
#include "frontends/transaction.h"
#include "tests/fuzz/fuzz_store.h"

using namespace orlax;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::openStore();
  if (size == 0) return 0;
  enum Way { kGraph, kRuleSet, kAdd, kRetract };
  const auto way = Way(data[0] & 3);
  const std::string_view text = fuzz::textOf(data + 1, size - 1);
  const std::string before = fuzz::describeStore();
  COutStream messages;
  bool loaded = false;
  {
    WriteTransaction transaction;  // rolls back what was not committed
    switch (way) {
      case kGraph:
        loaded = createGraphFromTurtle(text, "", fuzz::kGraphUri, messages);
        break;
      case kRuleSet:
        loaded = createRuleSetFromText(text, messages, fuzz::kRulesUri);
        break;
      case kAdd:
      case kRetract:
        loaded = updateGraphFromTurtle(text, fuzz::kGraphUri, messages, way == kRetract);
        break;
    }
  }
  fuzz::require(loaded == messages.empty(), "a load has messages exactly when it fails",
                messages.view());
  if (loaded && way <= kRuleSet) {
    fuzz::requireSound();
    fuzz::requireRoundTrips(fuzz::kGraphUri);
    fuzz::requireDurableThenRestore();
  } else {
    fuzz::requireUnchanged(before,
                           loaded ? "a rollback undoes a load" : "a failed load changes nothing");
  }
  return 0;
}
