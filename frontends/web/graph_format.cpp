#include "frontends/web/graph_format.h"

#include "store/support/text.h"

namespace orlax {

GraphFormat chooseGraphFormat(const WebRequest& request, std::optional<std::string_view> format) {
  if (format == "turtle") return GraphFormat::kTurtle;
  if (format == "triples") return GraphFormat::kTriples;
  const std::optional<std::string_view> accept = request.header("Accept");
  if (format || !accept) return GraphFormat::kRdfXml;
  if (contains(*accept, "text/turtle")) return GraphFormat::kTurtle;
  return contains(*accept, "application/rdf+xml") ? GraphFormat::kRdfXml : GraphFormat::kTriples;
}

const char* contentTypeOf(GraphFormat format) {
  if (format == GraphFormat::kTurtle) return "text/turtle; charset=utf-8";
  if (format == GraphFormat::kTriples) return "text/plain; charset=utf-8";
  return "application/rdf+xml; charset=utf-8";
}

}  // namespace orlax
