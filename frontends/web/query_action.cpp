/*
 * Executes one query and writes its outcome into the reply, leaving the sending to the caller. A
 * CONSTRUCT result is written as a graph in the chosen format, and the other forms go to the
 * results XML writer.
 */
#include "frontends/web/query_action.h"

#include "frontends/transaction.h"
#include "frontends/web/graph_format.h"
#include "frontends/web/results_xml.h"
#include "query/interpreter.h"

namespace orlax {
namespace {

void writeConstructed(COutStream& out, CSPARQLinterpret& interpreter, GraphFormat format) {
  switch (format) {
    case GraphFormat::kTurtle:
      return interpreter.writeResultsTurtle(out);
    case GraphFormat::kTriples:
      return interpreter.writeResultsText(out);
    case GraphFormat::kRdfXml:
      return interpreter.writeResultsRdfXml(out);
  }
}

}  // namespace

void queryAction(const WebRequest& request, std::string_view query,
                 std::optional<std::string_view> format, Reply& reply) {
  COutStream messages;
  CSPARQLinterpret interpreter(&messages);
  // Held until the function returns, because the writers below still read the result through the
  // interpreter.
  const WriteTransaction exclusive;
  if (!interpreter.execute(query)) {
    reply.status = kStatusBadRequest;
    // Written to the reply and not thrown, so the query text is not subject to the length limit of
    // sendErrorReply.
    reply.body << messages.view() << "---- FULL REQUEST ------\n" << query;
  } else if (interpreter.form() == QueryForm::kConstruct) {
    const GraphFormat chosen = chooseGraphFormat(request, format);
    reply.contentType = contentTypeOf(chosen);
    writeConstructed(reply.body, interpreter, chosen);
  } else {
    reply.contentType = "application/sparql-results+xml; charset=utf-8";
    writeResultsXml(reply.body, interpreter);
  }
}

}  // namespace orlax
