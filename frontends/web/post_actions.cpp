/*
 * Turns a posted form into a change of the store. Both actions read the body into a local string,
 * have it decoded into fields that are views into that string, and pass the fields on together
 * with a message stream. A false result becomes an exception that carries the stream's text, so
 * the caller learns of a failure only by a throw.
 */
#include "frontends/web/post_actions.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "formats/rdfxml/rdfxml_load.h"
#include "formats/turtle/turtle_load.h"
#include "frontends/run_update.h"
#include "frontends/transaction.h"
#include "frontends/web/form.h"
#include "store/support/text.h"

namespace orlax {
namespace {

[[noreturn]] void throwFormNeeded(std::string_view action) {
  throw std::runtime_error(
      concat("'", action, "' need multipart/form-data or application/x-www-form-urlencoded"));
}

// The fields point into `body`. A multipart form may have no others than `partNames`.
ParameterMap fieldsOf(const WebRequest& request, std::string& body, std::string_view action,
                      std::initializer_list<std::string_view> partNames) {
  // A missing Content-Type is passed on as empty text, so decodeForm alone decides what counts as
  // a form.
  std::optional<Form> form = decodeForm(request.header("Content-Type").value_or(""), body,
                                        {partNames.begin(), partNames.size()});
  if (!form) throwFormNeeded(action);
  return std::move(form->fields);
}

// The loaders end the transaction themselves.
bool importDocument(std::string_view document, std::string_view uri, std::string_view format,
                    COutStream& messages) {
  const WriteTransaction transaction;
  // Any other format, an empty or absent one included, is read as RDF/XML.
  if (format == "turtle" || format == "triples") return importTurtleText(document, uri, messages);
  return XMLRDFparser(messages).parseBuffer(document, uri);
}

}  // namespace

void uploadAction(WebRequest& request) {
  std::string body = request.readRequestBody();
  if (body.empty()) throw std::runtime_error("no content");
  ParameterMap fields = fieldsOf(request, body, "upload", {"uri", "format", "rdf"});
  // A form sent without its file would empty the graph.
  if (fields["rdf"].empty()) throw std::runtime_error("no content");

  COutStream messages;
  if (!importDocument(fields["rdf"], fields["uri"], fields["format"], messages)) {
    throw std::runtime_error(messages.text());
  }
}

void updateAction(WebRequest& request) {
  std::string body = request.readRequestBody();
  // The map is a temporary that ends with this statement, but the view copied out of it stays
  // valid because it points into `body`.
  const std::string_view text = fieldsOf(request, body, "update", {"sparql"})["sparql"];
  // An absent field and an empty one look the same here, as operator[] gives an empty view for
  // both.
  if (text.empty()) throwFormNeeded("update");

  COutStream messages;
  if (!runUpdate(text, messages)) throw std::runtime_error(messages.text());
}

}  // namespace orlax
