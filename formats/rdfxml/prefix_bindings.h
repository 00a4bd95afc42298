// XML names, and the namespace that each prefix stands for as elements open and close.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/rdfxml/xml_reader.h"
#include "store/support/mystring.h"

namespace orlax {

struct QName {
  explicit QName(std::string_view name) : local(name) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos) return;
    prefix = name.substr(0, colon);
    local = name.substr(colon + 1);
  }

  std::string_view prefix, local;
};

struct CPrefixBinding {
  std::string_view prefix;  // empty for the default namespace
  std::string_view uri;
};

// What an "xmlns" or "xmlns:prefix" attribute declares; nothing for any other attribute.
std::optional<CPrefixBinding> asNamespaceDeclaration(const XmlAttribute& attribute);

// A binding lasts until the element that made it ends, and hides the earlier ones of its prefix.
class PrefixBindings {
 public:
  void enterElement() { ++depth_; }
  void leaveElement();

  // Throws when the URI is longer than a term can be.
  void bind(const CPrefixBinding& binding);

  // Empty when the prefix is not bound. Valid until the next change.
  std::string_view lookupPrefix(std::string_view prefix) const;

 private:
  using UriStack = std::vector<mystring>;
  struct Made {
    UriStack* uris;
    size_t depth;
  };

  std::map<std::string, UriStack, std::less<>> uris_;
  std::vector<Made> made_;
  size_t depth_ = 0;
};

}  // namespace orlax
