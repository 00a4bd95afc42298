/*
 * Gathers the graphs and rule sets that a request names, then finds the graph that a GRAPH name
 * reads. The clauses have to be applied before applyDefaultGraph(), which looks at what they left.
 * Both lookups search the named graphs alone once there is one, and the whole store otherwise.
 */
#include "query/syntax/dataset.h"

#include <algorithm>

#include "store/model/store.h"
#include "store/model/term_text.h"

namespace orlax {
namespace {

bool holds(std::span<const DBgraph> graphs, GraphRef id) {
  return std::any_of(graphs.begin(), graphs.end(),
                     [id](const DBgraph& graph) { return graph.id == id; });
}

DBgraph loadOrEmpty(GraphRef id, std::string_view iri) {
  if (id) return loadGraphRecord(id);
  DBgraph empty;
  empty.uri = iri;
  return empty;
}

}  // namespace

bool Dataset::applyFromClause(std::string_view iri, bool named) {
  GraphRef id = findGraph(iri);
  if (!id) return false;
  std::vector<DBgraph>& graphs = named ? namedGraphs_ : defaultGraphs_;
  // A graph named twice is kept once in its list, though it may stand in both lists.
  if (!holds(graphs, id)) graphs.push_back(loadGraphRecord(id));
  return true;
}

bool Dataset::applyRulesClause(std::string_view iri) {
  RuleSetRef id = findRuleSet(iri);
  if (id) ruleSets_.push_back(id);
  return bool(id);
}

void Dataset::applyDefaultGraph() {
  if (defaultGraphs_.empty() && (ruleSets_.empty() || namedGraphs_.empty())) {
    defaultGraphs_.push_back(loadGraphRecord(theStore().root.defaultGraph));
  }
}

std::optional<DBgraph> Dataset::graphForIri(std::string_view iri) const {
  GraphRef id = findGraph(iri);
  if (!namedGraphs_.empty() && !holds(namedGraphs_, id)) return std::nullopt;
  return loadOrEmpty(id, iri);
}

const DBgraph* Dataset::graphForResource(ResourceRef name) {
  for (const DBgraph& graph : namedGraphs_) {
    if (graph.resource == name) return &graph;
  }
  if (!namedGraphs_.empty()) return nullptr;
  auto known = graphsByResource_.find(name);
  if (known == graphsByResource_.end()) {
    mystring iri = loadResourceText(name);
    // A map never moves its entries, so pointers returned earlier stay valid while others are
    // added.
    known = graphsByResource_.emplace(name, loadOrEmpty(findGraph(iri), iri)).first;
  }
  return &known->second;
}

}  // namespace orlax
