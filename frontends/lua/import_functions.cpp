/*
 * Loads graphs and rule sets from files, and graphs also from URLs. graphImport gathers its
 * options into a GraphImport, chooses between the Turtle and the RDF/XML reader by format, and
 * lets importFromUrl or importFromFile do the work in a write transaction. The outcome comes back
 * as a bool and a stream of messages, which importResults turns into what Lua sees.
 */
#include "formats/rdfxml/rdfxml_load.h"
#include "formats/turtle/turtle_load.h"
#include "frontends/lua/functions.h"
#include "frontends/lua/printing.h"
#include "frontends/transaction.h"
#include "luaglue/table_fields.h"
#include "query/update/http_fetcher.h"

namespace orlax {
namespace {

struct ImportOptions {
  std::string uri, file;
  bool raiseOnFailure;
};

ImportOptions readImportOptions(LuaCall& call) {
  call.checkType(1, LUA_TTABLE);
  return {checkStringField(call, 1, "uri"), checkStringField(call, 1, "file"),
          getBooleanField(call, 1, "luaError", true)};
}

// With luaError left on, success gives no result and failure raises. With it off, success gives
// nil and failure a string that begins with "error parsing file: ", so the caller can test the
// result.
int importResults(LuaCall& call, const ImportOptions& options, bool loaded,
                  const COutStream& messages) {
  if (loaded) return options.raiseOnFailure ? 0 : call.results(nullptr);
  const std::string failure = concat("parsing file: ", options.file, "\n", messages.view());
  if (options.raiseOnFailure) raiseLuaError(failure);
  return call.results("error " + failure);
}

bool isTurtleFamily(std::string_view format) {
  const std::string name = asciiLower(format);
  // Any other name, also an unknown one, leads to the RDF/XML reader.
  return name == "nt" || name == "ttl" || name == "turtle" || name == "triples";
}

bool isUrl(std::string_view file) {
  return (file.starts_with("http://") && file != "http://") || file.starts_with("https://");
}

std::string download(const std::string& url) {
  HttpFetcher fetcher;
  if (!fetcher.hasClient()) raiseLuaError(kNoHttpClient);
  std::string body;
  const int status = fetcher.get(url, [&body](std::string_view piece) { body += piece; });
  // This failure raises at once and does not pass through importResults.
  if (status != HttpFetcher::kOk) {
    raiseLuaError("error ", std::to_string(status), " in trying to get ", url);
  }
  return body;
}

struct GraphImport : ImportOptions {
  bool isTurtle, verbose, ontology;
};

bool importFromUrl(const GraphImport& job, COutStream& messages) {
  // The download comes first, so that no write transaction is held open while waiting for the
  // network.
  const std::string body = download(job.file);
  WriteTransaction transaction;
  if (job.isTurtle) return createGraphFromTurtle(body, job.file, job.uri, messages);
  XMLRDFparser reader(messages);
  reader.setOntology(job.ontology);
  reader.setSource(job.file);
  return reader.parseBuffer(body, job.uri);
}

bool importFromFile(const GraphImport& job, COutStream& messages) {
  WriteTransaction transaction;
  if (job.isTurtle) {
    return importTurtleFile(job.file, job.uri, messages, job.verbose, job.ontology);
  }
  XMLRDFparser reader(messages);
  reader.setOntology(job.ontology);
  reader.setTiming(job.verbose);
  return importRdfXmlFile(reader, job.file, job.uri);
}

}  // namespace

int graphImport(LuaCall& call) {
  const ImportOptions options = readImportOptions(call);
  std::string format = getStringField(call, 1, "format");
  // The extension decides only when no format was given: x.rdf with format ttl is read as Turtle.
  if (format.empty()) format = fileExtension(options.file);
  const GraphImport job{options, isTurtleFamily(format), getBooleanField(call, 1, "verbose", false),
                        getBooleanField(call, 1, "ontology", false)};
  COutStream messages;
  const bool loaded = (isUrl(job.file) ? importFromUrl : importFromFile)(job, messages);
  // After a failure the messages are left to importResults, which puts them into the error text.
  if (loaded && job.verbose && !messages.empty()) printCollectedText(call, messages.view());
  return importResults(call, options, loaded, messages);
}

int rulesImport(LuaCall& call) {
  const ImportOptions options = readImportOptions(call);
  COutStream messages;
  // The lambda ends the transaction before importResults pushes a value or raises an error.
  const bool loaded = [&] {
    WriteTransaction transaction;
    return importRuleSetFromFile(options.file, messages, options.uri);
  }();
  return importResults(call, options, loaded, messages);
}

}  // namespace orlax
