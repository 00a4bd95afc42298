// LOAD: RDF/XML documents from the web, added to a graph while they arrive.

#include "formats/rdfxml/rdfxml_load.h"
#include "query/syntax/token_reader.h"
#include "query/update/update.h"

namespace orlax {

// Loads the sources in turn into one graph and stops at the first that fails. ReportedError
// carries no text, since loadDocument() has already written the message.
void CSPARQLupdate::load(const SUpdate_t& operation) {
  if (!fetcher_) fetcher_.emplace();
  if (!fetcher_->hasClient()) throw OperationRefused(std::string(kNoHttpClient));
  TouchedGraph& graph = target(operation.graphs.front());
  for (const mystring& source : operation.sources) {
    if (!loadDocument(std::string(source.view()), graph.record)) throw ReportedError();
  }
  constexpr std::string_view kMixedSource = "SPARL/Update LOAD";  // so spelt in the file
  // Must be worked out before the source is overwritten. After CREATE, a LOAD of one document
  // makes its IRI the source; a second LOAD no longer finds kCreatedSource there and so records
  // the mixed source.
  bool isOnlySource = operation.sources.size() == 1 && graph.record.source == kCreatedSource;
  graph.record.source = isOnlySource ? operation.sources.front().view() : kMixedSource;
  graph.modified = true;
}

bool CSPARQLupdate::loadDocument(const std::string& source, DBgraph& graph) {
  XMLRDFparser reader(messages_);
  reader.mergeInto(graph, source);
  try {
    int status = fetcher_->get(
        source, [&reader](std::string_view piece) { reader.xml().parse(piece, false); });
    if (status != HttpFetcher::kOk) {
      messages_ << "Error: " << status << "for file: " << source;
      return false;
    }
    reader.xml().parse({}, /*isFinal=*/true);
  } catch (const dbException&) {
    // A store error is not the document's fault, so it goes on to the caller instead of being
    // reported as a failure to read.
    throw;
  } catch (...) {
    messages_ << "In file: " << source << '\n' << reader.xml().describeFailure(0, '\t');
    return false;
  }
  // The record is taken back only after the final parse has succeeded.
  graph = reader.graph();
  return true;
}

}  // namespace orlax
