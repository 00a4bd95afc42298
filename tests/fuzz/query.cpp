// SPARQL queries over the small store, executed, explained, and written in every result format.
//
// A query changes nothing, not even with rules that derive triples, and gives the same answer each
// time. Every document that it writes is UTF-8 and reads again: the triples of a CONSTRUCT or
// DESCRIBE as Turtle and as RDF/XML, the SPARQL results as XML.

#include <stdexcept>

#include "formats/rdfxml/rdfxml_load.h"
#include "formats/rdfxml/xml_reader.h"
#include "formats/turtle/turtle_load.h"
#include "frontends/transaction.h"
#include "frontends/web/results_xml.h"
#include "query/interpreter.h"
#include "store/model/graph.h"
#include "store/support/utf8.h"
#include "tests/fuzz/fuzz_store.h"

using namespace orlax;

namespace {

// Only for well-formedness.
struct IgnoredXml : XmlHandler {
  void startElement(std::string_view, XmlAttributes) override {}
  void endElement(std::string_view) override {}
  void characters(std::string_view) override {}
};

bool readXml(XmlReader& xml, std::string_view document, COutStream& messages) {
  try {
    xml.parse(document, /*isFinal=*/true);
    return true;
  } catch (const dbException& error) {
    messages << error.what();  // as LOAD lets it through to the front end
    return false;
  } catch (...) {
    messages << xml.describeFailure(0, ' ');
    return false;
  }
}

enum class Document { kTurtle, kRdfXml, kResultsXml };

constexpr std::string_view kKeyTooLong = "Index key is too long";

// The triples go into a graph of the store, within the caller's transaction.
void requireReadable(Document kind, std::string_view document) {
  fuzz::require(isUtf8(document), "a written document is UTF-8", document);
  COutStream messages;
  bool read = false;
  if (kind == Document::kTurtle) {
    read = updateGraphFromTurtle(document, fuzz::kGraphUri, messages, /*retract=*/false);
  } else if (kind == Document::kRdfXml) {
    XMLRDFparser reader(messages);
    reader.mergeInto(loadGraphRecord(findGraph(fuzz::kGraphUri)), fuzz::kGraphUri);
    read = readXml(reader.xml(), document, messages);
  } else {
    IgnoredXml ignored;
    XmlReader xml(ignored);
    read = readXml(xml, document, messages);
  }
  // A query may make a term that is too long for any store to hold; no document is at fault.
  const bool tooLong = messages.view().find(kKeyTooLong) != std::string_view::npos;
  fuzz::require(read || tooLong, "a written document reads again",
                std::string(messages.view()) + "\n" + std::string(document));
}

// What the front ends read of an executed query, but its documents.
std::string listing(CSPARQLinterpret& query) {
  for (size_t column = 0; column < query.columnCount(); ++column) query.columnName(column);
  COutStream out;
  query.writeResultsText(out);
  return std::string(out.view());
}

void requireDocumentsReadable(CSPARQLinterpret& query) {
  auto check = [&](Document kind, auto write) {
    COutStream document;
    try {
      write(document);
    } catch (const std::runtime_error&) {
      return;  // a term that the format cannot hold
    }
    requireReadable(kind, document.view());
  };
  if (query.form() == QueryForm::kConstruct || query.form() == QueryForm::kDescribe) {
    check(Document::kTurtle, [&](COutStream& to) { query.writeResultsTurtle(to); });
    check(Document::kRdfXml, [&](COutStream& to) { query.writeResultsRdfXml(to); });
  }
  if (query.form() != QueryForm::kConstruct) {
    check(Document::kResultsXml, [&](COutStream& to) { writeResultsXml(to, query); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::openStore();
  const std::string_view text = fuzz::textOf(data, size);
  const std::string before = fuzz::describeStore();
  {
    WriteTransaction transaction;  // as the web's query action holds it
    COutStream program;
    CSPARQLinterpret explained(&program);
    explained.setExplain(true);
    explained.execute(text);

    COutStream messages;
    CSPARQLinterpret query(&messages);
    if (query.execute(text)) {
      const std::string answer = listing(query);
      COutStream again;
      CSPARQLinterpret repeated(&again);
      fuzz::require(repeated.execute(text) && listing(repeated) == answer,
                    "a query gives the same answer twice", answer);
      requireDocumentsReadable(query);  // last, as it adds to the store
    } else {
      fuzz::require(!messages.empty(), "a refused query says why");
    }
  }
  fuzz::requireUnchanged(before, "a query changes nothing");
  return 0;
}
