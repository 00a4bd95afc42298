/*
 * Resolves prefixes with a stack of URIs for each one, the innermost on top; made_ records which
 * stack was pushed at which depth, so that leaveElement can undo it.
 */
#include "formats/rdfxml/prefix_bindings.h"

namespace orlax {

std::optional<CPrefixBinding> asNamespaceDeclaration(const XmlAttribute& attribute) {
  if (attribute.name == "xmlns") return CPrefixBinding{{}, attribute.value};
  const QName name(attribute.name);
  if (name.prefix != "xmlns" || name.local.empty()) return std::nullopt;
  return CPrefixBinding{name.local, attribute.value};
}

void PrefixBindings::leaveElement() {
  for (; !made_.empty() && made_.back().depth == depth_; made_.pop_back()) {
    made_.back().uris->pop_back();
  }
  --depth_;
}

void PrefixBindings::bind(const CPrefixBinding& binding) {
  UriStack& uris = uris_[std::string(binding.prefix)];
  uris.emplace_back(binding.uri);
  // Keeps the stack's address, so uris_ has to be a container whose elements stay put while others
  // are added.
  made_.push_back({&uris, depth_});
}

std::string_view PrefixBindings::lookupPrefix(std::string_view prefix) const {
  const auto found = uris_.find(prefix);
  // A stack remains, empty, after its last binding has ended, and then counts as unbound.
  if (found == uris_.end() || found->second.empty()) return {};
  return found->second.back();
}

}  // namespace orlax
