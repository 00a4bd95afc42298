#include "frontends/web/catalogue.h"

#include <initializer_list>
#include <string>

#include "formats/xml_escape.h"
#include "frontends/transaction.h"
#include "frontends/web/graph_format.h"
#include "frontends/web/url_encoded.h"
#include "store/model/graph.h"
#include "store/model/namespace_uris.h"
#include "store/model/rule_set.h"
#include "store/support/date_time.h"
#include "store/support/text.h"

namespace orlax {
namespace {

constexpr std::string_view kCatalogueNamespace = "urn:orlax:catalogue#";

using Texts = std::initializer_list<std::string_view>;

void beginRdf(Reply& reply) {
  reply.contentType = contentTypeOf(GraphFormat::kRdfXml);
  reply.body << kXmlDeclaration << "<rdf:RDF xmlns:rdf=\"" << kRdfNamespace << "\"\n\txmlns:rdfs=\""
             << kRdfsNamespace << "\"\n\txmlns:gro=\"" << kCatalogueNamespace << "\">\n";
}

void beginHtml(Reply& reply, std::string_view title, Texts headings) {
  reply.contentType = "text/html; charset=utf-8";
  reply.body << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n<HTML>\n<HEAD>\n<TITLE>"
             << title << "</TITLE>\n</HEAD>\n<BODY>\n<table border=\"1\" width=\"100%\">\n<tr>";
  for (const std::string_view heading : headings) reply.body << "<th>" << heading << "</th>";
  reply.body << "</tr>\n";
}

void endCatalogue(Reply& reply, bool asRdf) {
  reply.body << (asRdf ? "</rdf:RDF>\n" : "</TABLE>\n</BODY>\n</HTML>\n");
}

// As the value of an attribute.
std::string storeUrl(const WebRequest& request, std::string_view action, std::string_view uri) {
  return xmlAttribute(concat(request.pathAsSent(), "?", action, "=", encodeParameterValue(uri)));
}

void writeHtmlRow(COutStream& out, std::string_view url, std::string_view uri, Texts cells) {
  out << "<tr><td><a href=\"" << url << "\">" << xmlText(uri) << "</a></td>";
  for (const std::string_view cell : cells) out << "<td>" << xmlText(cell) << "</td>";
  out << "</tr>";
}

void writeProperty(COutStream& out, std::string_view name, std::string_view xsdType,
                   std::string_view value) {
  out << "\t\t<gro:" << name << " rdf:datatype=\"" << kXsdNamespace << xsdType << "\">" << value
      << "</gro:" << name << ">\n";
}

std::string_view classOf(const DBgraph& graph) {
  switch (graph.ontology) {
    case 1:
      return "gro:Ontology";
    case 2:
      return "gro:Graph";
    case 3:
      return "gro:Catalog";
    default:
      return "rdfs:Resource";
  }
}

void writeGraph(COutStream& out, const WebRequest& request, bool asRdf, GraphRef id) {
  const DBgraph graph = loadGraphRecord(id);
  const std::string url = storeUrl(request, "graph", graph.uri);
  const std::string date = formatDateTime(graph.timeStamp);
  const std::string count = std::to_string(graph.tripleCount);
  if (!asRdf) return writeHtmlRow(out, url, graph.uri, {classOf(graph), date, count});

  out << "\t<" << classOf(graph) << " rdf:about=\"" << xmlAttribute(graph.uri) << "\" >\n"
      << "\t\t<gro:storeURL rdf:resource=\"" << url << "\" />\n";
  writeProperty(out, "timeStamp", "dateTime", date);
  writeProperty(out, "tripleCount", "integer", count);
  out << "\t</" << classOf(graph) << ">\n";
}

void writeRules(COutStream& out, const WebRequest& request, bool asRdf, RuleSetRef id) {
  uint32_t ruleCount = 0;
  const RuleSetHeader rules = loadRuleSetHeader(id, ruleCount);
  const std::string date = formatDateTime(rules.timeStamp);
  const std::string count = std::to_string(ruleCount);
  const std::string_view negation = booleanText(rules.withNegation);
  if (!asRdf) {
    return writeHtmlRow(out, storeUrl(request, "rule", rules.uri), rules.uri,
                        {rules.fileName, date, count, negation});
  }

  out << "\t<gro:rules rdf:about=\"" << xmlAttribute(rules.uri) << "\">\n"
      << "\t\t<gro:source>" << xmlText(rules.fileName) << "</gro:source>\n";
  writeProperty(out, "timeStamp", "dateTime", date);
  writeProperty(out, "nbRules", "integer", count);
  writeProperty(out, "withNegation", "boolean", negation);
  out << "\t</gro:rules>\n";
}

}  // namespace

void graphsCatalogue(const WebRequest& request, bool asRdf, Reply& reply) {
  asRdf ? beginRdf(reply)
        : beginHtml(reply, "Graph in RDF store",
                    {"uri", "type", "timeStamp (last Update)", "nb Triples"});
  const ReadTransaction transaction;
  for (const GraphRef graph : listGraphs()) writeGraph(reply.body, request, asRdf, graph);
  endCatalogue(reply, asRdf);
}

void rulesCatalogue(const WebRequest& request, bool asRdf, Reply& reply) {
  asRdf ? beginRdf(reply)
        : beginHtml(reply, "Rules in RDF store",
                    {"uri", "source", "timeStamp (last Update)", "nb rules", "With negation"});
  const ReadTransaction transaction;
  for (const RuleSetRef rules : listRuleSets()) writeRules(reply.body, request, asRdf, rules);
  endCatalogue(reply, asRdf);
}

}  // namespace orlax
