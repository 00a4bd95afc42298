// RDF/XML documents, loaded as a graph's new content or merged into a graph piece by piece, as
// SPARQL LOAD does. The first byte chooses the way and where the document is cut in two; the rest
// is the document.
//
// A load that fails leaves the store as it was, and a merge is undone by its rollback.

#include <algorithm>

#include "formats/rdfxml/rdfxml_load.h"
#include "frontends/transaction.h"
#include "store/model/graph.h"
#include "tests/fuzz/fuzz_store.h"

using namespace orlax;

namespace {

bool merge(std::string_view document, size_t cut, COutStream& messages) {
  XMLRDFparser reader(messages);
  reader.mergeInto(loadGraphRecord(findGraph(fuzz::kGraphUri)), fuzz::kGraphUri);
  try {
    reader.xml().parse(document.substr(0, cut), false);
    reader.xml().parse(document.substr(cut), true);
  } catch (const dbException& error) {
    // As LOAD lets it through to the front end, which tells it; the store has rolled back.
    messages << error.what();
    return false;
  } catch (...) {
    messages << reader.xml().describeFailure(0, '\t');
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::openStore();
  if (size == 0) return 0;
  const bool merging = data[0] & 1;
  const std::string_view document = fuzz::textOf(data + 1, size - 1);
  const size_t cut = std::min(document.size(), size_t(data[0] >> 1) * document.size() / 127);
  const std::string before = fuzz::describeStore();
  COutStream messages;
  bool loaded = false;
  {
    WriteTransaction transaction;  // rolls back what was not committed
    if (merging) {
      loaded = merge(document, cut, messages);
      fuzz::require(loaded || !messages.empty(), "a failed merge says why");
    } else {
      loaded = XMLRDFparser(messages).parseBuffer(document, fuzz::kGraphUri);
      fuzz::require(loaded == messages.empty(), "a load has messages exactly when it fails",
                    messages.view());
    }
  }
  if (loaded && !merging) {
    fuzz::requireSound();
    fuzz::requireRoundTrips(fuzz::kGraphUri);
    fuzz::requireDurableThenRestore();
  } else {
    fuzz::requireUnchanged(before,
                           loaded ? "a rollback undoes a merge" : "a failed load changes nothing");
  }
  return 0;
}
