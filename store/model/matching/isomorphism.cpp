#include "store/model/matching/isomorphism.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "store/model/matching/color_refinement.h"

namespace orlax {
namespace {

// How many nodes have each colour.
std::vector<uint32_t> countColors(std::span<const Attribute> colors, size_t colorCount) {
  std::vector<uint32_t> counts(colorCount);
  for (Attribute color : colors) ++counts[color];
  return counts;
}

// The graph with colours for attributes, and without the edges by which a node reaches all nodes
// of some colour in its half. That cuts loose, above all, every node whose colour is unique.
ARGraph_impl withoutImpliedEdges(const ARGraph_impl& both, const std::vector<Attribute>& colors,
                                 const std::vector<uint32_t>& countsInHalf) {
  ARGEdit edit;
  for (Attribute color : colors) edit.insertNode(color);
  for (NodeId node = 0; node < both.nodeCount(); ++node) {
    std::map<std::pair<Attribute, Attribute>, uint32_t> reached;
    for (Neighbor next : both.successors(node)) ++reached[{next.attribute, colors[next.node]}];
    for (Neighbor next : both.successors(node)) {
      Attribute color = colors[next.node];
      if (reached[{next.attribute, color}] == countsInHalf[color]) continue;
      edit.insertEdge(node, next.node, next.attribute);
    }
  }
  return ARGraph_impl(std::move(edit));
}

// The nodes that go when those with at most one edge are taken away, again and again.
std::vector<bool> findTreeNodes(const ARGraph_impl& graph) {
  std::vector<bool> inTree(graph.nodeCount());
  std::vector<size_t> degrees(graph.nodeCount());
  std::vector<NodeId> leaves;
  auto check = [&](NodeId node) {
    if (inTree[node] || degrees[node] > 1) return;
    inTree[node] = true;
    leaves.push_back(node);
  };
  for (NodeId node = 0; node < graph.nodeCount(); ++node) {
    degrees[node] = graph.degree(node);
    check(node);
  }
  while (!leaves.empty()) {
    NodeId leaf = leaves.back();
    leaves.pop_back();
    graph.forEachNeighbor(leaf, [&](NodeId neighbor) {
      --degrees[neighbor];
      check(neighbor);
    });
  }
  return inTree;
}

// The connected component of `start` among the nodes not yet taken, as a graph of its own.
ARGraph_impl takeComponent(const ARGraph_impl& graph, NodeId start, std::vector<bool>& taken) {
  std::vector<NodeId> nodes = {start};
  taken[start] = true;
  for (size_t i = 0; i < nodes.size(); ++i) {
    graph.forEachNeighbor(nodes[i], [&](NodeId neighbor) {
      if (!taken[neighbor]) nodes.push_back(neighbor);
      taken[neighbor] = true;
    });
  }
  std::sort(nodes.begin(), nodes.end());
  ARGEdit edit;
  for (NodeId node : nodes) edit.insertNode(graph.attribute(node));
  for (NodeId from = 0; from < nodes.size(); ++from) {
    for (Neighbor next : graph.successors(nodes[from])) {
      auto to = std::lower_bound(nodes.begin(), nodes.end(), next.node);
      if (to == nodes.end() || *to != next.node) continue;
      edit.insertEdge(from, NodeId(to - nodes.begin()), next.attribute);
    }
  }
  return ARGraph_impl(std::move(edit));
}

// Counts components by their shape.
class ShapeCounts {
 public:
  explicit ShapeCounts(SearchBudget& budget) : budget_(budget) {}

  // Starts at 0 for a shape not seen before.
  int64_t& operator[](ARGraph_impl component) {
    Attribute lowestColor = component.attribute(0);
    for (NodeId node = 1; node < component.nodeCount(); ++node) {
      lowestColor = std::min(lowestColor, component.attribute(node));
    }
    std::vector<Shape>& similar = shapes_[{lowestColor, component.nodeCount()}];
    for (Shape& shape : similar) {
      if (matchGraphs(shape.example, component, budget_)) return shape.count;
    }
    similar.push_back({std::move(component)});
    return similar.back().count;
  }

 private:
  struct Shape {
    ARGraph_impl example;
    int64_t count = 0;
  };

  SearchBudget& budget_;
  std::map<std::pair<Attribute, NodeId>, std::vector<Shape>> shapes_;  // by lowest colour and size
};

}  // namespace

bool halvesAreIsomorphic(const ARGraph_impl& both, NodeId firstCount, SearchBudget& budget) {
  std::vector<Attribute> colors = refineColors(both);
  std::vector<uint32_t> counts = countColors(std::span(colors).first(firstCount), colors.size());
  if (counts != countColors(std::span(colors).subspan(firstCount), colors.size())) return false;

  ARGraph_impl rest = withoutImpliedEdges(both, colors, counts);
  std::vector<bool> taken = findTreeNodes(rest);
  // The colours leave both halves as many nodes, so if every component of the second finds one of
  // the first to pair with, none is left over.
  ShapeCounts unpaired(budget);
  for (NodeId node = 0; node < rest.nodeCount(); ++node) {
    if (taken[node]) continue;
    int64_t& count = unpaired[takeComponent(rest, node, taken)];
    count += node < firstCount ? 1 : -1;
    if (count < 0) return false;
  }
  return true;
}

}  // namespace orlax
