#include "frontends/web/export_actions.h"

#include <stdexcept>

#include "formats/writers/rdfxml_writer.h"
#include "formats/writers/rule_writer.h"
#include "frontends/transaction.h"
#include "frontends/web/graph_format.h"
#include "store/model/graph.h"
#include "store/model/rule_set.h"
#include "store/support/text.h"

namespace orlax {
namespace {

constexpr int kRdfXmlLevel = 2;

void writeTurtle(COutStream& out, GraphRef graph, std::string_view uri) {
  CTurtle2stream writer(out);
  writer.addPrefix("", uri);
  writer.exportGraph(graph);
}

void writeRdfXml(COutStream& out, GraphRef graph, std::string_view uri) {
  CRDF2stream writer(out, kRdfXmlLevel);
  writer.addPrefix("ns", concat(uri, uri.ends_with('/') || uri.ends_with('#') ? "" : "#"));
  writer.exportGraph(graph);
}

}  // namespace

void graphExport(const WebRequest& request, std::string_view uri,
                 std::optional<std::string_view> format, Reply& reply) {
  const GraphFormat chosen = format ? chooseGraphFormat(request, asciiLower(*format))
                                    : chooseGraphFormat(request, std::nullopt);
  reply.contentType = contentTypeOf(chosen);

  const ReadTransaction transaction;
  const GraphRef graph = findGraph(uri);
  if (!graph) throw std::runtime_error(concat("unknown graph: ", uri));
  // `uri` may be relative, which a namespace may not.
  const mystring storedUri = loadGraphRecord(graph).uri;
  switch (chosen) {
    case GraphFormat::kTurtle:
      return writeTurtle(reply.body, graph, storedUri);
    case GraphFormat::kTriples:
      return CTriple2stream(reply.body).exportGraph(graph);
    case GraphFormat::kRdfXml:
      return writeRdfXml(reply.body, graph, storedUri);
  }
}

void ruleExport(std::string_view uri, Reply& reply) {
  reply.contentType = "text/plain; charset=utf-8";
  const ReadTransaction transaction;
  const RuleSetRef ruleSet = findRuleSet(uri);
  if (!ruleSet) throw std::runtime_error(concat("unknown rules resource: ", uri));
  writeRuleSet(reply.body, loadRuleSet(ruleSet).rules, RuleForm::kDatalog);
}

}  // namespace orlax
