// The prefixes of one document.
//
// Prefixes are first gathered, from the caller and from the store, and may then clash or be
// illegal. From makePrefixesUnique on, each is legal and names one namespace.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace orlax {

class CTurtleOut {
 public:
  // Maps `space` to `prefix`. An empty prefix stands for the store's, if it has one.
  void addPrefix(std::string_view prefix, std::string_view space);

 protected:
  // Namespaces and their prefixes, in the order in which documents list them.
  using Table = std::map<std::string, std::string, std::less<>>;

  // Gives the namespace at the start of `iri` its prefix from the store, if it has a record there.
  // False when the namespace is empty or has been looked at before.
  bool collectStoredPrefix(std::string_view space, std::string_view iri);

  // Maps `space` to the next of "ns0", "ns1", ... and returns that.
  const std::string& generatePrefix(std::string_view space);

  // Of the namespaces that share a prefix, all but the first get a number after it. An illegal
  // prefix gives way to a generated one.
  void makePrefixesUnique(bool (*isLegal)(std::string_view));

  // Keeps makePrefixesUnique from giving this prefix to any namespace.
  void reservePrefix(std::string_view prefix) { taken_.emplace(prefix); }

  // Null when the namespace has no prefix.
  const std::string* prefixOf(std::string_view space) const;

  Table prefixes_;

 private:
  std::set<std::string, std::less<>> examined_;  // namespaces
  std::set<std::string, std::less<>> taken_;     // the prefixes that are final
  int nextGenerated_ = 0;
};

}  // namespace orlax
