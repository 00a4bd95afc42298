// SPARQL queries over the small store, executed, explained, and written in every result format.
//
// A query changes nothing, not even with rules that derive triples, and gives the same answer each
// time.

#include <stdexcept>

#include "frontends/transaction.h"
#include "frontends/web/results_xml.h"
#include "query/interpreter.h"
#include "tests/fuzz/fuzz_store.h"

using namespace orlax;

namespace {

// What the front ends read of an executed query; gives the plain listing.
std::string readResults(CSPARQLinterpret& query) {
  for (size_t column = 0; column < query.columnCount(); ++column) query.columnName(column);
  COutStream out;
  query.writeResultsText(out);
  const std::string listing(out.view());
  auto writeDocument = [&](auto write) {
    try {
      write(out);
    } catch (const std::runtime_error&) {
      // a term that the format cannot hold
    }
  };
  if (query.form() == QueryForm::kConstruct || query.form() == QueryForm::kDescribe) {
    writeDocument([&](COutStream& to) { query.writeResultsTurtle(to); });
    writeDocument([&](COutStream& to) { query.writeResultsRdfXml(to); });
  }
  if (query.form() != QueryForm::kConstruct) {
    writeDocument([&](COutStream& to) { writeResultsXml(to, query); });
  }
  return listing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::openStore();
  const std::string_view text = fuzz::textOf(data, size);
  const std::string before = fuzz::describeStore();
  {
    WriteTransaction transaction;  // as the web's query action holds it
    COutStream messages;
    CSPARQLinterpret query(&messages);
    if (query.execute(text)) {
      const std::string listing = readResults(query);
      COutStream again;
      CSPARQLinterpret repeated(&again);
      fuzz::require(repeated.execute(text) && readResults(repeated) == listing,
                    "a query gives the same answer twice", listing);
    } else {
      fuzz::require(!messages.empty(), "a refused query says why");
    }
    COutStream program;
    CSPARQLinterpret explained(&program);
    explained.setExplain(true);
    explained.execute(text);
  }
  fuzz::requireUnchanged(before, "a query changes nothing");
  return 0;
}
