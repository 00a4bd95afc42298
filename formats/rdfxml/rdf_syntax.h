// The names that mean something to the RDF/XML grammar, and what it makes of a start tag.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "formats/rdfxml/parser_scope.h"
#include "formats/rdfxml/xml_reader.h"

namespace orlax {

// The document is well-formed XML, but no RDF/XML that the reader takes.
struct RdfXmlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class RdfName {
  kOther,
  // Elements
  kRdf,
  kDescription,
  kSeq,
  kBag,
  kAlt,
  kLi,
  kAboutEach,
  // Attributes
  kAbout,
  kId,
  kNodeId,
  kResource,
  kDatatype,
  kParseType,
  kType,
};

RdfName classifyElement(std::string_view name, const CParserScope& scope);

struct RdfAttribute {
  RdfName meaning;
  std::string_view name, value;
};

// The attributes of one element, without those that belong to XML itself, in document order.
class RdfAttributes {
 public:
  // The element's namespace declarations must be in `scope`.
  void assign(XmlAttributes attributes, const CParserScope& scope);

  std::span<const RdfAttribute> all() const { return attributes_; }
  // The last one with this meaning, or null.
  const RdfAttribute* find(RdfName meaning) const;
  std::span<const RdfAttribute> after(const RdfAttribute& attribute) const {
    return all().subspan(&attribute - attributes_.data() + 1);
  }

  // A node element other than rdf:Description that has attributes must have its name first.
  // These throw RdfXmlError if it has not.
  void requireTypedNodeName() const;
  void requireContainerName() const;

 private:
  bool startsWithAnyOf(std::initializer_list<std::string_view> names) const;

  std::vector<RdfAttribute> attributes_;
};

// Whether the attribute belongs to the grammar of that kind of element; the others are properties.
bool namesNode(const RdfAttribute& attribute);
bool isPropertyElementSyntax(const RdfAttribute& attribute);

inline constexpr std::string_view kXmlBlanks = " \t\n\r";

inline std::string_view withoutLeadingBlanks(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(kXmlBlanks), text.size()));
}

// Drops a pair of double quotes round the whole text.
std::string_view unquoted(std::string_view text);

}  // namespace orlax
