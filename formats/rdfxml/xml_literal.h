// Writes the content of a parseType="Literal" element in the form that RDF gives it: exclusive
// canonical XML with comments. The text stands on its own: it declares the namespaces that it uses.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/rdfxml/parser_scope.h"
#include "formats/rdfxml/prefix_bindings.h"
#include "formats/rdfxml/xml_reader.h"

namespace orlax {

class XmlLiteral {
 public:
  // The literal enters and leaves its elements in the scope of the document around it.
  explicit XmlLiteral(CParserScope& scope) : scope_(scope) {}

  // A namespace that each outermost element declares, whether it uses it or not.
  void addOwnBinding(const CPrefixBinding& binding) {
    ownBindings_.emplace_back(binding.prefix, binding.uri);
  }

  void startElement(std::string_view name, XmlAttributes attributes);
  void endElement(std::string_view name);
  void characters(std::string_view text);
  void comment(std::string_view text);
  void processingInstruction(std::string_view target, std::string_view data);

  bool hasOpenElement() const { return depth_ > 0; }
  std::string_view text() const { return text_; }

 private:
  std::vector<XmlAttribute> enterScope(XmlAttributes attributes);
  void writeDeclarations(std::vector<std::string_view> prefixes);
  void writeAttribute(std::string_view name, std::string_view value);

  CParserScope& scope_;
  std::vector<std::pair<std::string, std::string>> ownBindings_;
  PrefixBindings written_;
  std::string text_;
  size_t depth_ = 0;
};

}  // namespace orlax
