/*
 * Completes relative IRIs and resolves prefixes. A declaration is made absolute when it is
 * entered, so the base must be set before it. Lookups share the map of declarations, and
 * prefixes() copies that map.
 */
#include "query/syntax/prologue.h"

#include "store/model/namespace_uris.h"
#include "store/model/namespaces.h"
#include "store/support/uri.h"

namespace orlax {

mystring Prologue::absolute(std::string_view iri) const {
  mystring full;
  if (isRelativeUri(iri)) full = base_;
  full += iri;
  return full;
}

void Prologue::declareQueryPrefix(std::string_view prefix, std::string_view iri) {
  prefixes_.emplace(prefix, absolute(iri).view());
}

std::optional<std::string_view> Prologue::lookupQueryPrefix(std::string_view prefix) {
  if (auto declared = prefixes_.find(prefix); declared != prefixes_.end()) return declared->second;
  if (mode_ == NamespacesMode::kDeclaredOnly) return std::nullopt;
  for (const UsualPrefix& usual : kUsualPrefixes) {
    if (usual.prefix == prefix) return usual.uri;
  }
  if (mode_ != NamespacesMode::kUsualAndStored) return std::nullopt;
  NamespaceRef stored = findNamespaceByPrefix(prefix);
  if (!stored) return std::nullopt;
  // Entering the stored prefix gives the returned view an owner that outlives the loaded
  // namespace, and lets prefixes() list it.
  return prefixes_.emplace(prefix, loadNamespace(stored).uri.view()).first->second;
}

Prologue::Prefixes Prologue::prefixes() const {
  Prefixes all = prefixes_;
  if (mode_ != NamespacesMode::kDeclaredOnly) {
    // emplace leaves a prefix that the request declared as it is.
    for (const UsualPrefix& usual : kUsualPrefixes) all.emplace(usual.prefix, usual.uri);
  }
  return all;
}

}  // namespace orlax
