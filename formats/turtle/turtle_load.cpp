/*
 * The texts come in as strings or whole files and run through a CTurtleInterpret, which needs its
 * base and its graph before it parses. The ways to create or replace a graph meet in
 * loadTurtleDocument, which hands the opening and the parsing to loadGraph as two callbacks. An
 * update opens the existing graph itself and leaves the transaction to its caller. A rule set is
 * parsed into a DBrules first, stored only when the whole text was good, and then committed here.
 */
#include "formats/turtle/turtle_load.h"

#include <optional>
#include <string>

#include "formats/graph_load.h"
#include "formats/turtle/turtle_interpret.h"
#include "store/model/names.h"
#include "store/model/store.h"
#include "store/support/whole_file.h"

namespace orlax {
namespace {

// Nothing, after a message, for a file that cannot be read to its end.
std::optional<std::string> readSourceFile(std::string_view fileName, COutStream& messages) {
  std::optional<std::string> text = readWholeFile(fileName);
  if (!text) messages << "error in opening: " << fileName;
  return text;
}

// It holds views only, so the text and names must outlive the load. Callers fill it by position,
// which makes the order of the members part of its use.
struct TurtleDocument {
  std::string_view text, graphUri, source;
  bool ontology = false;
};

bool loadTurtleDocument(const TurtleDocument& document, COutStream& messages, bool timing) {
  CTurtleInterpret reader(document.text, messages);
  const auto open = [&] {
    std::optional<CParsedUri> base = reader.openGraph(document.graphUri, document.source);
    // Relative IRIs can only be resolved against an absolute URI, so a base without a scheme is
    // refused before it reaches the reader.
    if (!base || !base->scheme) {
      messages << "RFC 2396 error for graphURI creation";
      return false;
    }
    reader.setBase(std::move(base));
    reader.graph().ontology = document.ontology;
    return true;
  };
  return loadGraph(reader, {open, [&] { return reader.parseDocument(); }}, messages, timing);
}

bool importTurtle(const TurtleDocument& document, COutStream& messages, bool timing) {
  if (!document.graphUri.empty()) return loadTurtleDocument(document, messages, timing);
  messages << "URI of graph no specified\n";
  return false;
}

bool parseAndStoreRuleSet(std::string_view text, std::string_view uri, COutStream& messages) {
  CTurtleInterpret reader(text, messages);
  // The rules' relative IRIs go by the resolved name, while the record below keeps `uri` as it was
  // given.
  reader.setBase(uriParse(resolveName(uri)));
  DBrules ruleSet;
  ruleSet.uri = uri;
  if (!reader.parseRuleSet(ruleSet)) return false;
  storeRuleSet(ruleSet);
  return true;
}

}  // namespace

bool updateGraphFromTurtle(std::string_view text, std::string_view graphUri, COutStream& messages,
                           bool retract) {
  return reportingErrors(messages, [&] {
    CTurtleInterpret reader(text, messages);
    if (!reader.openExistingGraph(graphUri)) {
      messages << "unknown graph: " << graphUri << '\n';
      return false;
    }
    // The base is the URI in the graph's record, not the argument. It and the mode must be set
    // before parsing starts.
    reader.setBase(uriParse(reader.graph().uri));
    reader.setAddMode(!retract);
    // An update clears this flag whatever it was before, when it retracts as well as when it adds.
    reader.graph().ontology = false;
    if (!reader.parseDocument()) return false;
    reader.storeGraph();
    return true;
  });
}

bool createGraphFromTurtle(std::string_view text, std::string_view source,
                           std::string_view graphUri, COutStream& messages) {
  // The members stand in another order than the parameters: the graph's URI comes before the
  // source.
  return loadTurtleDocument({text, graphUri, source}, messages, /*timing=*/false);
}

bool importTurtleText(std::string_view text, std::string_view graphUri, COutStream& messages) {
  return importTurtle({text, graphUri, graphUri}, messages, /*timing=*/false);
}

bool importTurtleFile(std::string_view fileName, std::string_view graphUri, COutStream& messages,
                      bool timing, bool ontology) {
  const std::optional<std::string> text = readSourceFile(fileName, messages);
  // An empty file counts as a failure, so it cannot replace a graph's content with nothing.
  // importTurtleText makes no such check.
  if (!text || text->empty()) {
    messages << "error opening file: " << fileName << '\n';
    return false;
  }
  return importTurtle({*text, graphUri, fileName, ontology}, messages, timing);
}

bool createRuleSetFromText(std::string_view text, COutStream& messages, std::string_view uri) {
  const bool stored = reportingErrors(messages, [&] {
    if (!parseAndStoreRuleSet(text, uri, messages)) return false;
    // The commit is inside the callback, so an error it raises is reported like one of the text
    // and leads to the rollback below.
    theStore().commit();
    return true;
  });
  if (!stored) theStore().rollback();
  return stored;
}

bool importRuleSetFromFile(std::string_view fileName, COutStream& messages, std::string_view uri) {
  const std::optional<std::string> text = readSourceFile(fileName, messages);
  // An unreadable file returns before the store is touched, so no rollback is needed. An empty
  // text is passed on to the parser.
  return text && createRuleSetFromText(*text, messages, uri);
}

}  // namespace orlax
