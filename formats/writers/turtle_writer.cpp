/*
 * Writes terms and graphs in Turtle's short forms, and falls back on the N-Triples methods of the
 * base class where a term has none. exportGraph goes over one loaded record twice, first to
 * collect namespaces and then to write the triples, with the prefix declarations in between.
 * writeResource looks names up in that table, so it must be settled before the first name is
 * written.
 */
#include "formats/writers/turtle_writer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "formats/writers/legal_names.h"
#include "store/model/namespace_uris.h"
#include "store/model/term_text.h"
#include "store/model/triples.h"
#include "store/support/text.h"

namespace orlax {
namespace {

bool isDigits(std::string_view text) {
  // The test for empty text keeps "5." and ".5" from counting as bare decimals.
  return !text.empty() && std::ranges::all_of(text, isAsciiDigit);
}

// Digits with a point between them: what Turtle reads bare as a decimal, where it would read the
// digits alone as an integer.
bool isBareDecimal(std::string_view text) {
  // "-1.50" loses its sign and splits into "1" and "50", so it is bare. "+1.5" and "1.2.3" fail on
  // a character that is no digit, and are written quoted with their datatype.
  if (text.starts_with('-')) text.remove_prefix(1);
  const size_t point = text.find('.');
  return point != text.npos && isDigits(text.substr(0, point)) && isDigits(text.substr(point + 1));
}

}  // namespace

void CTurtle2stream::writeResource(std::string_view text) {
  const std::string_view space = namespaceOf(text);
  const std::string_view localName = text.substr(space.size());
  const std::string* prefix = space.empty() ? nullptr : prefixOf(space);
  // Both are needed: a known namespace with a local name that Turtle does not allow still gives
  // the full IRI.
  if (!prefix || !isTurtleLocalName(localName)) return CTriple2stream::writeResource(text);
  out_ << *prefix << ':' << localName;
}

void CTurtle2stream::exportGraph(GraphRef graph) {
  const DBgraph record = loadGraphRecord(graph);
  collectNamespaces(record);
  writePrefixes();
  writeGraph(record);
}

void CTurtle2stream::writeInteger(int32_t value) { out_ << value; }

// A bare number is a double only with an exponent.
void CTurtle2stream::writeDouble(double value) {
  // Infinities and NaN have no bare form, so they are quoted with their datatype.
  if (!std::isfinite(value)) return CTriple2stream::writeDouble(value);
  const std::string text = valueText(DBobject::ofDouble(value));
  // "2.5" becomes "2.5e0"; a text that has an exponent stays as it is.
  out_ << text << (contains(text, "e") ? "" : "e0");
}

void CTurtle2stream::writeBoolean(bool value) { out_ << booleanText(value); }

void CTurtle2stream::writeDecimal(std::string_view text) {
  if (!isBareDecimal(text)) return CTriple2stream::writeDecimal(text);
  out_ << text;
}

void CTurtle2stream::collectNamespace(ResourceRef resource) {
  const ResourceView iri(resource);
  collectStoredPrefix(namespaceOf(iri.text()), iri.text());
}

void CTurtle2stream::writePrefixes() {
  // Prefixes may change here, so no prefixed name can be written earlier.
  makePrefixesUnique(isTurtlePrefix);
  for (const auto& [space, prefix] : prefixes_) {
    out_ << "@prefix " << prefix << ": ";
    writeIri(space);
    out_ << " .\n";
  }
  out_ << '\n';
}

void CTurtle2stream::writePredicate(ResourceRef predicate) {
  if (predicate == wellKnown.rdfType) {
    out_ << "a ";
  } else {
    writeStoredResource(predicate);
    out_ << "  ";
  }
}

void CTurtle2stream::collectNamespaces(const DBgraph& graph) {
  ResourceRef subject;
  bool hasXsdValues = false;
  std::unordered_set<oid_t> seen;  // predicates and datatypes, which are few and recur
  const auto collectOnce = [&](ResourceRef resource) {
    if (seen.insert(resource.oid).second) collectNamespace(resource);
  };
  forEachTriple(graph, [&](const DBtripleKey& triple) {
    if (triple.subject != subject) collectNamespace(subject = triple.subject);
    collectOnce(triple.predicate);
    if (triple.object.isResource()) {
      collectNamespace(triple.object.resource());
    } else if (isXsdValue(triple.object)) {
      hasXsdValues = true;
    } else {
      collectOnce(triple.object.datatype);
    }
  });
  if (hasXsdValues) addPrefix("xsd", kXsdNamespace);
}

void CTurtle2stream::writeGraph(const DBgraph& graph) {
  ResourceRef subject;
  forEachTriple(graph, [&](const DBtripleKey& triple) {
    if (triple.subject == subject) {
      out_ << " ;\n\t";
    } else {
      // An empty `subject` means that no block is open, so the first triple ends none, and an
      // empty graph gets no final point.
      if (subject) out_ << " .\n";
      subject = triple.subject;
      writeStoredResource(subject);
      out_ << "  ";
    }
    writePredicate(triple.predicate);
    writeDocumentObject(triple.object);
  });
  if (subject) out_ << " .\n";
}

}  // namespace orlax
