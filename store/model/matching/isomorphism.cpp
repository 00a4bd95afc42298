#include "store/model/matching/isomorphism.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "store/model/matching/color_refinement.h"
#include "store/model/matching/components.h"
#include "store/model/matching/match_graphs.h"

namespace orlax {
namespace {

// For each node and edge: what a colouring costs, and so what a search may cost in its place.
constexpr int64_t kStepsPerElement = 64;

// Bounds the recursion, whose every level pins one node.
constexpr int kMaxPins = 64;

constexpr Attribute kPinned = UINT32_MAX;  // no colour is this high

// How many nodes have each colour.
std::vector<uint32_t> countColors(std::span<const Attribute> colors, size_t colorCount) {
  std::vector<uint32_t> counts(colorCount);
  for (Attribute color : colors) ++counts[color];
  return counts;
}

// The first node of the rarest attribute; among attributes as rare, of the lowest.
NodeId rarestNode(const ARGraph_impl& graph) {
  std::map<Attribute, std::vector<NodeId>> nodesOf;
  for (NodeId node = 0; node < graph.nodeCount(); ++node) {
    nodesOf[graph.attribute(node)].push_back(node);
  }
  auto isRarer = [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); };
  return std::min_element(nodesOf.begin(), nodesOf.end(), isRarer)->second.front();
}

// Appends the graph to `edit`, with an attribute of its own for one node.
void appendPinned(ARGEdit& edit, const ARGraph_impl& graph, NodeId pinned) {
  NodeId first = edit.nodeCount();
  for (NodeId node = 0; node < graph.nodeCount(); ++node) {
    edit.insertNode(node == pinned ? kPinned : graph.attribute(node));
  }
  for (NodeId node = 0; node < graph.nodeCount(); ++node) {
    for (Neighbor next : graph.successors(node)) {
      edit.insertEdge(first + node, first + next.node, next.attribute);
    }
  }
}

class Matcher {
 public:
  explicit Matcher(int64_t steps) : stepsLeft_(steps) {}

  bool halvesMatch(const ARGraph_impl& both, NodeId firstCount, int pins) {
    std::vector<Attribute> colors = refineColors(both);
    std::vector<uint32_t> counts = countColors(std::span(colors).first(firstCount), colors.size());
    if (counts != countColors(std::span(colors).subspan(firstCount), colors.size())) return false;

    // The colours leave both halves as many nodes, so if every component of the second finds one of
    // the first to pair with, none is left over.
    std::map<std::pair<Attribute, NodeId>, std::vector<Shape>> shapes;
    std::vector<Component> components = unsettledComponents(both, colors, counts);
    for (const Component& component : components) {
      const ARGraph_impl& graph = component.graph;
      auto& similar = shapes[{graph.attribute(rarestNode(graph)), graph.nodeCount()}];
      Shape& shape = shapeOf(graph, similar, pins);
      shape.unpaired += component.someNode < firstCount ? 1 : -1;
      if (shape.unpaired < 0) return false;
    }
    return true;
  }

 private:
  // Components that are isomorphic.
  struct Shape {
    const ARGraph_impl* example;
    int64_t unpaired = 0;
  };

  Shape& shapeOf(const ARGraph_impl& component, std::vector<Shape>& known, int pins) {
    for (Shape& shape : known) {
      if (componentsMatch(*shape.example, component, pins)) return shape;
    }
    known.push_back({&component});
    return known.back();
  }

  bool componentsMatch(const ARGraph_impl& first, const ARGraph_impl& second, int pins) {
    int64_t cost = kStepsPerElement * int64_t(first.nodeCount() + first.edgeCount());
    spend(cost);
    if (std::optional<bool> answer = matchGraphs(first, second, cost)) return *answer;

    if (pins == kMaxPins) giveUp();
    NodeId pinned = rarestNode(first);
    for (NodeId partner = 0; partner < second.nodeCount(); ++partner) {
      if (second.attribute(partner) != first.attribute(pinned)) continue;
      spend(cost);
      ARGEdit both;
      appendPinned(both, first, pinned);
      appendPinned(both, second, partner);
      if (halvesMatch(ARGraph_impl(std::move(both)), first.nodeCount(), pins + 1)) return true;
    }
    return false;
  }

  void spend(int64_t steps) {
    stepsLeft_ -= steps;
    if (stepsLeft_ < 0) giveUp();
  }

  [[noreturn]] static void giveUp() { matcherError("graphs are too complex to compare"); }

  int64_t stepsLeft_;
};

}  // namespace

bool halvesAreIsomorphic(const ARGraph_impl& both, NodeId firstCount, int64_t steps) {
  return Matcher(steps).halvesMatch(both, firstCount, 0);
}

}  // namespace orlax
