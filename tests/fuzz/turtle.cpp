// Turtle, N-Triples and rule texts, in the four ways that a text reaches the store. The first byte
// chooses the way; the rest is the text.
//
// A load that fails leaves the store as it was; one that succeeds has been committed, as it is in
// the front ends.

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
        if (loaded) transaction.commit();
        break;
    }
  }
  fuzz::require(loaded == messages.empty(), "a load has messages exactly when it fails",
                messages.view());
  if (loaded) {
    fuzz::requireSound();
    if (way != kRuleSet) fuzz::requireRoundTrips(fuzz::kGraphUri);
    fuzz::requireDurableThenRestore();
  } else {
    fuzz::requireUnchanged(before, "a failed load changes nothing");
  }
  return 0;
}
