// The graphs and rule sets that a request reads. It holds copies of the graphs' records, so it does
// not notice a graph that is created, cleared or dropped later.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "store/model/graph.h"
#include "store/model/rule_set.h"

namespace orlax {

class Dataset {
 public:
  // Both are false when the store has no such graph or rule set.
  bool applyFromClause(std::string_view iri, bool named);
  bool applyRulesClause(std::string_view iri);

  // Adds the store's default graph, unless FROM names others, or FROM NAMED and FROM RULES are both
  // given.
  void applyDefaultGraph();

  std::span<const DBgraph> defaultGraphs() const { return defaultGraphs_; }
  std::span<const DBgraph> namedGraphs() const { return namedGraphs_; }
  std::span<const RuleSetRef> ruleSets() const { return ruleSets_; }

  // What GRAPH reads for a name: with FROM NAMED one of those graphs or nothing, without it any
  // graph of the store. There a name of no graph gives one without a record, which is empty.
  std::optional<DBgraph> graphForIri(std::string_view iri) const;
  const DBgraph* graphForResource(ResourceRef name);

 private:
  std::vector<DBgraph> defaultGraphs_;
  std::vector<DBgraph> namedGraphs_;
  std::vector<RuleSetRef> ruleSets_;
  std::map<ResourceRef, DBgraph> graphsByResource_;
};

}  // namespace orlax
