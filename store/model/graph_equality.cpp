#include "store/model/graph_equality.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/model/matching/isomorphism.h"
#include "store/model/term_text.h"
#include "store/model/triples.h"

namespace orlax {
namespace {

// Some seconds of work.
constexpr int64_t kSearchSteps = 1'000'000'000;

// Numbers values in the order of their first use.
template <class Value>
class Numbering {
 public:
  Attribute of(Value value) {
    return numbers_.try_emplace(std::move(value), numbers_.size()).first->second;
  }

 private:
  std::map<Value, Attribute> numbers_;
};

// Gathers the triples that have a blank node, from one graph after another, into an attributed
// graph whose nodes are the blank nodes alone.
//
// A node's attribute stands for the set of the triples in which it is the only blank node, and an
// edge's for the set of the predicates that lead from one blank node to the other.
class CGraphLoader {
 public:
  // Hands the other triples to visitGround(const DBtripleKey&).
  template <class Visit>
  void load(const DBgraph& graph, Visit visitGround) {
    nodeOfBlank_.clear();
    forEachTriple(graph, [&](const DBtripleKey& triple) {
      if (!add(triple)) visitGround(triple);
    });
  }

  NodeId nodeCount() const { return NodeId(facts_.size()); }

  ARGraph_impl finish() && {
    ARGEdit edit;
    Numbering<std::vector<Fact>> factSets;
    for (std::vector<Fact>& facts : facts_) edit.insertNode(factSets.of(sorted(std::move(facts))));
    Numbering<std::vector<ResourceRef>> predicateSets;
    for (auto& [ends, predicates] : links_) {
      edit.insertEdge(ends.first, ends.second, predicateSets.of(sorted(std::move(predicates))));
    }
    return ARGraph_impl(std::move(edit));
  }

 private:
  // A triple with its blank node left out, as zeroes.
  struct Fact {
    DBtripleKey triple;
    bool operator<(const Fact& other) const {
      return recordBytes(triple) < recordBytes(other.triple);
    }
  };

  template <class T>
  static std::vector<T> sorted(std::vector<T> items) {
    std::sort(items.begin(), items.end());
    return items;
  }

  // False for a triple without blank nodes.
  bool add(DBtripleKey triple) {
    NodeId subject = nodeOf(triple.subject);
    NodeId object = triple.object.isResource() ? nodeOf(triple.object.resource()) : kNoNode;
    if (subject == kNoNode && object == kNoNode) return false;
    if (subject != kNoNode && object != kNoNode && subject != object) {
      links_[{subject, object}].push_back(triple.predicate);
      return true;
    }
    if (subject != kNoNode) triple.subject = {};
    if (object != kNoNode) triple.object = {};
    facts_[subject != kNoNode ? subject : object].push_back({triple});
    return true;
  }

  // kNoNode for a URI.
  NodeId nodeOf(ResourceRef resource) {
    if (!isBlankNode(resource)) return kNoNode;
    auto [entry, isNew] = nodeOfBlank_.try_emplace(resource.oid, nodeCount());
    if (isNew) facts_.emplace_back();
    return entry->second;
  }

  std::unordered_map<oid_t, NodeId> nodeOfBlank_;  // in the graph being loaded
  std::vector<std::vector<Fact>> facts_;           // by node
  std::map<std::pair<NodeId, NodeId>, std::vector<ResourceRef>> links_;
};

}  // namespace

struct GraphComparison::BlankParts {
  ARGraph_impl both;
  NodeId firstCount;
};

// The counts in the records are not asked: they may include blank nodes that no triple has any
// more.
GraphComparison::GraphComparison(const DBgraph& first, const DBgraph& second) {
  CGraphLoader loader;
  bool contained = true;
  int64_t surplus = 0;
  loader.load(first, [&](const DBtripleKey& triple) {
    contained = contained && containsTriple(second, triple);
    ++surplus;
  });
  if (!contained) return;
  NodeId firstCount = loader.nodeCount();
  loader.load(second, [&](const DBtripleKey&) { --surplus; });
  if (surplus != 0) return;
  blankParts_ = std::make_unique<BlankParts>(BlankParts{std::move(loader).finish(), firstCount});
}

GraphComparison::GraphComparison(GraphComparison&&) noexcept = default;
GraphComparison::~GraphComparison() = default;

bool GraphComparison::equal() const {
  return blankParts_ &&
         halvesAreIsomorphic(blankParts_->both, blankParts_->firstCount, kSearchSteps);
}

}  // namespace orlax
