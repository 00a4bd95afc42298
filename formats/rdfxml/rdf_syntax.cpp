/*
 * Gives the names in a start tag their RDF/XML meaning, so that the parser can choose by an enum
 * instead of by spelling. Elements and attributes share one lookup, which compares the local name
 * in a table and then asks the scope whether the prefix stands for the RDF namespace. An element's
 * attributes are classified once, and the searches and order checks work on that list until the
 * next element replaces it.
 */
#include "formats/rdfxml/rdf_syntax.h"

#include "store/model/namespace_uris.h"
#include "store/support/text.h"

namespace orlax {
namespace {

struct KnownName {
  std::string_view local;
  RdfName meaning;
  bool needsNamespace = true;  // early RDF/XML wrote some attributes without one
};

constexpr KnownName kElements[] = {
    {"Description", RdfName::kDescription},
    {"li", RdfName::kLi},
    {"Seq", RdfName::kSeq},
    {"Bag", RdfName::kBag},
    {"Alt", RdfName::kAlt},
    {"RDF", RdfName::kRdf},
    {"aboutEach", RdfName::kAboutEach},
    {"aboutEachPrefix", RdfName::kAboutEach},
};

constexpr KnownName kAttributes[] = {
    {"about", RdfName::kAbout, false}, {"resource", RdfName::kResource, false},
    {"datatype", RdfName::kDatatype},  {"nodeID", RdfName::kNodeId},
    {"ID", RdfName::kId, false},       {"parseType", RdfName::kParseType, false},
    {"type", RdfName::kType, false},
};

// No other prefix can be bound to the RDF namespace, and "rdf" counts even when undeclared.
bool isRdfPrefix(std::string_view prefix, const CParserScope& scope) {
  if (prefix.empty()) return scope.lookupPrefix(prefix) == kRdfNamespace;
  if (prefix != "rdf") return false;
  const std::string_view uri = scope.lookupPrefix(prefix);
  return uri.empty() || uri == kRdfNamespace;
}

RdfName classify(std::string_view written, std::span<const KnownName> names,
                 const CParserScope& scope) {
  const QName name(written);
  for (const KnownName& known : names) {
    if (known.local != name.local) continue;
    // A bare "about" has its meaning without any namespace; a bare "nodeID" has it only if the
    // default namespace is RDF's.
    const bool mayStandBare = name.prefix.empty() && !known.needsNamespace;
    if (mayStandBare || isRdfPrefix(name.prefix, scope)) return known.meaning;
  }
  return RdfName::kOther;
}

}  // namespace

RdfName classifyElement(std::string_view name, const CParserScope& scope) {
  return classify(name, kElements, scope);
}

void RdfAttributes::assign(XmlAttributes attributes, const CParserScope& scope) {
  attributes_.clear();
  for (const auto& [name, value] : attributes) {
    // enterScope() deals with xml:lang, xml:base and the declarations; left in, they would be read
    // as properties.
    if (equalsIgnoringCase(name.substr(0, 3), "xml")) continue;
    attributes_.push_back({classify(name, kAttributes, scope), name, value});
  }
}

const RdfAttribute* RdfAttributes::find(RdfName meaning) const {
  const RdfAttribute* last = nullptr;
  for (const RdfAttribute& attribute : attributes_) {
    // "about" and "rdf:about" share a meaning, so well-formed XML can hold both; the later one
    // counts.
    if (attribute.meaning == meaning) last = &attribute;
  }
  return last;
}

void RdfAttributes::requireTypedNodeName() const {
  // Looks at the written name of the first attribute only: with ex:p before rdf:about, it throws.
  if (attributes_.empty() || startsWithAnyOf({"rdf:about", "about", "rdf:ID", "rdf:nodeID"}))
    return;
  throw RdfXmlError("no rdf:about for this node");
}

void RdfAttributes::requireContainerName() const {
  if (attributes_.empty() || startsWithAnyOf({"rdf:about", "rdf:ID"})) return;
  throw RdfXmlError("blank node bad named");
}

bool RdfAttributes::startsWithAnyOf(std::initializer_list<std::string_view> names) const {
  // front() needs an element, so callers must rule out an empty list first, as both do.
  return std::find(names.begin(), names.end(), attributes_.front().name) != names.end();
}

bool namesNode(const RdfAttribute& attribute) {
  return attribute.meaning == RdfName::kAbout || attribute.meaning == RdfName::kId ||
         attribute.meaning == RdfName::kNodeId;
}

bool isPropertyElementSyntax(const RdfAttribute& attribute) {
  // rdf:type is left out because it describes the object: alone on a property element, it makes
  // readObject() create a blank node.
  return attribute.meaning != RdfName::kOther && attribute.meaning != RdfName::kType &&
         attribute.meaning != RdfName::kAbout;
}

std::string_view unquoted(std::string_view text) {
  // The size test keeps a lone quote, which is both front and back, from being taken for a pair.
  const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
  return quoted ? text.substr(1, text.size() - 2) : text;
}

}  // namespace orlax
