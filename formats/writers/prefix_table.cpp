/*
 * While prefixes are gathered, `examined_` ensures that a namespace from the caller or the store
 * is not looked up again. makePrefixesUnique then settles clashes and fills `taken_`, which
 * generatePrefix avoids from then on.
 */
#include "formats/writers/prefix_table.h"

#include <algorithm>
#include <vector>

#include "store/model/namespaces.h"

namespace orlax {

void CTurtleOut::addPrefix(std::string_view prefix, std::string_view space) {
  const NamespaceRef stored = prefix.empty() ? findNamespaceByUri(space) : NamespaceRef{};
  prefixes_[std::string(space)] = stored ? loadNamespace(stored).prefix.view() : prefix;
  // This keeps collectStoredPrefix from replacing the caller's choice.
  examined_.emplace(space);
}

bool CTurtleOut::collectStoredPrefix(std::string_view space, std::string_view iri) {
  if (space.empty() || examined_.contains(space)) return false;
  examined_.emplace(space);
  if (const NamespaceRef stored = findNamespaceByUri(space)) {
    // A record without a prefix borrows the second and third characters of the local name.
    const std::string_view borrowed = iri.substr(std::min(space.size() + 1, iri.size()), 2);
    const mystring prefix = loadNamespace(stored).prefix;
    prefixes_[std::string(space)] = prefix.empty() ? borrowed : prefix.view();
  }
  // True says that the namespace was new, not that a prefix was found.
  return true;
}

const std::string& CTurtleOut::generatePrefix(std::string_view space) {
  std::string& prefix = prefixes_[std::string(space)];
  do {
    // The counter never goes back, so generated prefixes differ from each other without being put
    // into `taken_`.
    prefix = "ns" + std::to_string(nextGenerated_++);
  } while (taken_.contains(prefix));
  return prefix;
}

void CTurtleOut::makePrefixesUnique(bool (*isLegal)(std::string_view)) {
  std::map<std::string, int> lastNumber;
  std::vector<std::string_view> withoutPrefix;
  // Three namespaces that want "ex" get "ex", "ex1" and "ex2", in the order of their URIs.
  for (auto& [space, prefix] : prefixes_) {
    const std::string wanted = prefix;
    while (taken_.contains(prefix)) prefix = wanted + std::to_string(++lastNumber[wanted]);
    if (isLegal(prefix)) {
      taken_.insert(prefix);
    } else {
      withoutPrefix.push_back(space);
    }
  }
  // This waits until the legal prefixes are final, so that a generated "ns0" cannot meet one of
  // them.
  for (const std::string_view space : withoutPrefix) generatePrefix(space);
  examined_.clear();
}

const std::string* CTurtleOut::prefixOf(std::string_view space) const {
  const auto entry = prefixes_.find(space);
  return entry == prefixes_.end() ? nullptr : &entry->second;
}

}  // namespace orlax
