/*
 * Turns the XML events inside a literal into canonical text, built up in text_ as they come. Two
 * sets of bindings steer it: scope_ holds what each prefix means in the source, written_ what the
 * text has declared so far, and a start tag declares the difference for the prefixes it needs.
 * Both are entered and left together with depth_, so each start must be matched by an end.
 */
#include "formats/rdfxml/xml_literal.h"

#include <algorithm>
#include <stdexcept>

#include "store/support/text.h"

namespace orlax {
namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// A namespace is declared anew on each sibling, so a literal can be far longer than its source.
constexpr size_t kLongestLiteral = size_t(16) << 20;

// The canonical form prescribes both which characters are escaped and how.
constexpr std::string_view kEscapedInText = "&<>\r";
// Unlike text, an attribute value has its quotes, tabs and line feeds escaped, but not '>'.
constexpr std::string_view kEscapedInAttribute = "&<\"\t\n\r";

std::string_view canonicalEscape(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\t':
      return "&#x9;";
    case '\n':
      return "&#xA;";
    // Stands for the carriage return, so a character outside the two sets above must not be
    // passed.
    default:
      return "&#xD;";
  }
}

void appendEscaped(std::string& out, std::string_view text, std::string_view escaped) {
  for (size_t at; (at = text.find_first_of(escaped)) != std::string_view::npos;) {
    out.append(text.substr(0, at)).append(canonicalEscape(text[at]));
    text.remove_prefix(at + 1);
  }
  out.append(text);
}

void sortByNamespaceAndName(std::vector<XmlAttribute>& attributes, const CParserScope& scope) {
  // The namespace counts, not the prefix: with a bound to urn:z and b to urn:y, b:q goes before
  // a:p. Names without a prefix have an empty first part and lead.
  const auto key = [&](const XmlAttribute& attribute) {
    const QName name(attribute.name);
    if (name.prefix.empty()) return std::pair(name.prefix, name.local);
    if (name.prefix == "xml") return std::pair(kXmlNamespace, name.local);
    return std::pair(scope.lookupPrefix(name.prefix), name.local);
  };
  std::sort(attributes.begin(), attributes.end(),
            [&](const XmlAttribute& a, const XmlAttribute& b) { return key(a) < key(b); });
}

}  // namespace

void XmlLiteral::startElement(std::string_view name, XmlAttributes attributes) {
  // Tested before the tag is added, so the text can end somewhat above the 16777216 bytes.
  if (text_.size() > kLongestLiteral) throw std::length_error("string too long");
  std::vector<XmlAttribute> ordinary = enterScope(attributes);
  sortByNamespaceAndName(ordinary, scope_);

  // An element without a prefix adds the empty one, as the default namespace applies to it; an
  // attribute without a prefix adds none.
  std::vector<std::string_view> prefixes = {QName(name).prefix};
  for (const XmlAttribute& attribute : ordinary) {
    const std::string_view prefix = QName(attribute.name).prefix;
    if (!prefix.empty()) prefixes.push_back(prefix);
  }
  // Own bindings are declared on each outermost element, whether used there or not.
  if (depth_ == 1) {
    for (const auto& binding : ownBindings_) prefixes.push_back(binding.first);
  }

  text_.append("<").append(name);
  writeDeclarations(std::move(prefixes));
  for (const XmlAttribute& attribute : ordinary) writeAttribute(attribute.name, attribute.value);
  text_ += '>';
}

// Returns the attributes that declare no namespace.
std::vector<XmlAttribute> XmlLiteral::enterScope(XmlAttributes attributes) {
  scope_.enterElement();
  written_.enterElement();
  if (++depth_ == 1) {
    // Bound before the element's own declarations, so that those win for the same prefix.
    for (const auto& [prefix, uri] : ownBindings_) scope_.bind({prefix, uri});
  }
  std::vector<XmlAttribute> ordinary;
  for (const XmlAttribute& attribute : attributes) {
    if (const auto binding = asNamespaceDeclaration(attribute)) {
      scope_.bind(*binding);
    } else {
      ordinary.push_back(attribute);
    }
  }
  return ordinary;
}

// Declares the prefixes that do not yet have their meaning in the text written so far.
void XmlLiteral::writeDeclarations(std::vector<std::string_view> prefixes) {
  std::sort(prefixes.begin(), prefixes.end());
  for (const std::string_view prefix : prefixes) {
    const std::string_view uri = scope_.lookupPrefix(prefix);
    // This also skips a prefix listed twice, as written_ has it by then. If an unprefixed element
    // undoes a default namespace already written, the two differ and an empty xmlns goes out.
    if (prefix == "xml" || written_.lookupPrefix(prefix) == uri) continue;
    written_.bind({prefix, uri});
    writeAttribute(concat(prefix.empty() ? "xmlns" : "xmlns:", prefix), uri);
  }
}

void XmlLiteral::writeAttribute(std::string_view name, std::string_view value) {
  text_.append(" ").append(name).append("=\"");
  appendEscaped(text_, value, kEscapedInAttribute);
  text_ += '"';
}

void XmlLiteral::endElement(std::string_view name) {
  // An element without content still gets a separate end tag, as the canonical form asks.
  text_.append("</").append(name).append(">");
  --depth_;
  written_.leaveElement();
  scope_.leaveElement();
}

void XmlLiteral::characters(std::string_view text) { appendEscaped(text_, text, kEscapedInText); }

void XmlLiteral::comment(std::string_view text) { text_ += concat("<!--", text, "-->"); }

void XmlLiteral::processingInstruction(std::string_view target, std::string_view data) {
  text_ += concat("<?", target, data.empty() ? "" : " ", data, "?>");
}

}  // namespace orlax
