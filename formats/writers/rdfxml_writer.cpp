/*
 * Writes a graph in two passes over its triples, because the head must declare the prefixes before
 * the first element uses one. The first pass gathers namespaces from properties and, at the
 * compact level, from nodes. settlePrefixes then makes the prefixes legal and unique, writeHead
 * declares them, and the second pass writes one description for each run of triples with the same
 * subject. A property cannot be written without a prefix, while a node's IRI can always stand in
 * full.
 */
#include "formats/writers/rdfxml_writer.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "formats/writers/legal_names.h"
#include "formats/xml_escape.h"
#include "store/model/namespace_uris.h"
#include "store/model/term_text.h"
#include "store/model/triples.h"
#include "store/support/text.h"

namespace orlax {
namespace {

// The levels are compared with >=, so each includes the ones below. Level 0 writes IRIs in full,
// level 1 shortens them with entities, and level 2 also gathers the namespaces of nodes and omits
// XSD datatypes.
constexpr int kEntityLevel = 1, kCompactLevel = 2;

// XML binds these two namespaces itself and forbids declaring them with another prefix.
bool canBeDeclared(std::string_view space) {
  return !space.empty() && space != "http://www.w3.org/2000/xmlns/" &&
         space != "http://www.w3.org/XML/1998/namespace";
}

// What stands before the local name of a property's element. This is the IRI's namespace whenever
// the rest is an XML name.
std::string_view propertyNamespace(std::string_view iri) {
  // A reader takes these for syntax, and rdf:li for another property.
  static constexpr std::string_view kSyntaxNames[] = {
      "RDF",      "ID", "about",       "parseType", "resource",        "nodeID",
      "datatype", "li", "Description", "aboutEach", "aboutEachPrefix", "bagID"};
  const std::string_view localName = xmlNameAtEnd(iri);
  const std::string_view space = iri.substr(0, iri.size() - localName.size());
  if (localName.empty() || isBlankText(iri) || !canBeDeclared(space) ||
      (space == kRdfNamespace && std::ranges::count(kSyntaxNames, localName))) {
    // The first pass calls this for each property, so exportGraph fails on such a graph before it
    // writes the head.
    throw std::runtime_error(concat("RDF/XML cannot name the property <", iri, ">"));
  }
  return space;
}

// A character reference is expanded where the entity is declared, so it needs a second escape to
// reach the place of use.
std::string entityValue(std::string_view text) {
  const std::string attribute = xmlAttribute(text);
  std::string value;
  for (std::string_view rest = attribute; !rest.empty(); rest.remove_prefix(1)) {
    // "&#10;" becomes "&#38;#10;", which is "&#10;" again once the declaration is read. A bare '%'
    // would start a parameter entity there. Named references such as "&amp;" are not expanded in a
    // declaration and stay as they are.
    value += rest.starts_with("&#") ? "&#38;" : rest.starts_with('%') ? "&#37;" : rest.substr(0, 1);
  }
  return value;
}

}  // namespace

CRDF2stream::CRDF2stream(COutStream& out, int level)
    : CTurtle2stream(out, "RDF/XML"), level_(level) {
  addPrefix("xsd", kXsdNamespace);
  addPrefix("rdf", kRdfNamespace);
}

void CRDF2stream::writeResource(std::string_view text) {
  const std::string_view space = namespaceOf(text);
  out_ << '"';
  if (isBlankText(text)) {
    out_ << legalBlankLabel(text.substr(1), isXmlName);
  } else if (const std::string* prefix = level_ >= kEntityLevel ? prefixOf(space) : nullptr) {
    out_ << '&' << *prefix << ';' << xmlAttribute(text.substr(space.size()));
  } else {
    out_ << xmlAttribute(text);
  }
  out_ << '"';
}

void CRDF2stream::exportGraph(GraphRef graph) {
  const DBgraph record = loadGraphRecord(graph);
  collectNamespaces(record);
  settlePrefixes();
  writeHead(out_);
  writeGraph(record);
}

void CRDF2stream::settlePrefixes() {
  // Namespaces with an empty prefix are dropped here, or makePrefixesUnique would generate
  // prefixes for them. Their nodes are then written in full.
  std::erase_if(prefixes_, [](const Table::value_type& entry) {
    return entry.second.empty() || !canBeDeclared(entry.first);
  });
  // The writer's own elements have "rdf" written into them, so this namespace must keep that
  // prefix. It is taken out and the prefix reserved, which turns another namespace's "rdf" into
  // "rdf1", and it is put back at the end.
  prefixes_.erase(std::string(kRdfNamespace));
  reservePrefix("rdf");
  makePrefixesUnique(isXmlPrefix);
  prefixes_.emplace(kRdfNamespace, "rdf");
}

std::string CRDF2stream::elementNameAddingPrefix(std::string_view iri) {
  const std::string_view space = propertyNamespace(iri);
  const std::string* prefix = prefixOf(space);
  // In exportGraph the first pass has given each property's namespace a prefix. One generated here
  // is declared only by a writeHead that runs later.
  return concat(prefix ? *prefix : generatePrefix(space), ":", iri.substr(space.size()));
}

void CRDF2stream::writeHead(COutStream& out) const {
  out << kXmlDeclaration;
  if (level_ >= kEntityLevel) {
    const auto declare = [&](std::string_view prefix, std::string_view space) {
      out << "\t<!ENTITY " << prefix << " \"" << entityValue(space) << "\" >\n";
    };
    out << "<!DOCTYPE rdf:RDF [\n";
    declare("rdf", kRdfNamespace);
    for (const auto& [space, prefix] : prefixes_) {
      // The entity for rdf was declared above, since the DOCTYPE itself comes before the loop. The
      // xmlns loop below takes rdf from the table like the others.
      if (space != kRdfNamespace) declare(prefix, space);
    }
    out << "\t]>\n\n";
  }
  out << "<rdf:RDF ";
  for (const auto& [space, prefix] : prefixes_) {
    out << "\n  xmlns:" << prefix << "=\"" << xmlAttribute(space) << '"';
  }
  out << ">\n\n";
}

void CRDF2stream::writeDescriptionStart(std::string_view subject) {
  out_ << "<rdf:Description " << (isBlankText(subject) ? "rdf:nodeID=" : "rdf:about=");
  writeResource(subject);
  out_ << '>';
}

void CRDF2stream::writePropertyElement(std::string_view name, const DBobject& object) {
  if (object.isResource())
    return writeResourceProperty(name, ResourceView(object.resource()).text());

  const ResourceView type(object.datatype);
  // At the compact level an XSD value loses its datatype and also its language tag.
  const bool untyped = level_ >= kCompactLevel && isXsdValue(object);
  const std::string_view datatype = untyped ? "" : type.text();
  if (object.isNative()) {
    // Without its datatype, a value is only read by people.
    return writeLiteralProperty(name, untyped ? lexicalForm(object) : valueText(object), datatype,
                                {});
  }
  const LiteralView literal(object.literal());
  writeLiteralProperty(name, literal.text(), datatype, untyped ? "" : literal.language());
}

void CRDF2stream::writeResourceProperty(std::string_view name, std::string_view text) {
  out_ << "  <" << name << (isBlankText(text) ? " rdf:nodeID=" : " rdf:resource=");
  writeResource(text);
  out_ << "/>\n";
}

void CRDF2stream::writeLiteralProperty(std::string_view name, std::string_view text,
                                       std::string_view datatype, std::string_view language) {
  out_ << "  <" << name;
  // A language is written only where no rdf:datatype is, as RDF/XML gives a literal one or the
  // other.
  if (!isPlainDatatype(datatype)) {
    out_ << " rdf:datatype=";
    writeResource(datatype);
  } else if (!language.empty()) {
    out_ << " xml:lang=\"" << xmlAttribute(language) << '"';
  }
  out_ << '>' << xmlText(text) << "</" << name << ">\n";
}

void CRDF2stream::collectNamespaces(const DBgraph& graph) {
  ResourceRef subject;
  std::unordered_set<oid_t> properties;
  forEachTriple(graph, [&](const DBtripleKey& triple) {
    const bool withNodes = level_ >= kCompactLevel;
    // The assignment in the call remembers the subject, so a run of triples with the same subject
    // looks at it once. Properties return in no such runs and are kept in a set.
    if (withNodes && triple.subject != subject) collectNodeNamespace(subject = triple.subject);
    if (properties.insert(triple.predicate.oid).second) collectPropertyNamespace(triple.predicate);
    if (withNodes && triple.object.isResource()) collectNodeNamespace(triple.object.resource());
  });
}

// A node can be written in full; a property cannot do without a prefix.
void CRDF2stream::collectPropertyNamespace(ResourceRef property) {
  const ResourceView iri(property);
  const std::string_view space = propertyNamespace(iri.text());
  collectStoredPrefix(space, iri.text());
  const std::string* prefix = prefixOf(space);
  // The store may have no record of the namespace, or one that yields an empty prefix. Both get a
  // generated prefix here, before settlePrefixes would drop an empty one.
  if (!prefix || prefix->empty()) generatePrefix(space);
}

void CRDF2stream::collectNodeNamespace(ResourceRef node) {
  const ResourceView iri(node);
  const std::string_view space = namespaceOf(iri.text());
  // A prefix is generated only when the namespace is new and the store has no record of it. An IRI
  // without a namespace gives false and is left alone.
  if (collectStoredPrefix(space, iri.text()) && !prefixOf(space)) generatePrefix(space);
}

void CRDF2stream::writeGraph(const DBgraph& graph) {
  ResourceRef subject;
  std::unordered_map<oid_t, std::string> names;
  forEachTriple(graph, [&](const DBtripleKey& triple) {
    if (triple.subject != subject) {
      // A new subject closes the description before it, and the last one is closed after the loop.
      // A graph without triples gets neither, only the root element.
      if (subject) out_ << "</rdf:Description>\n\n";
      subject = triple.subject;
      writeDescriptionStart(ResourceView(subject).text());
      out_ << '\n';
    }
    std::string& name = names[triple.predicate.oid];
    // The name is built once for each property and then reused. It always contains a colon, so an
    // empty string means that it has not been built yet.
    if (name.empty()) name = elementNameAddingPrefix(ResourceView(triple.predicate).text());
    writePropertyElement(name, triple.object);
  });
  if (subject) out_ << "</rdf:Description>\n";
  out_ << "</rdf:RDF>\n\n";
}

}  // namespace orlax
