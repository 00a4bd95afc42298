/*
 * Strips two coloured graphs down to what the colours leave open: edges to a whole colour go
 * first, then the trees, and the rest is cut into connected components. Node numbers survive the
 * first two steps, so someNode still tells the half a component is from, while the component's own
 * graph is numbered from 0.
 */
#include "store/model/matching/components.h"

#include <algorithm>
#include <map>
#include <utility>

namespace orlax {
namespace {

// Cuts loose, above all, every node whose colour is unique in its half.
ARGraph_impl withoutImpliedEdges(const ARGraph_impl& both, const std::vector<Attribute>& colors,
                                 const std::vector<uint32_t>& countsInHalf) {
  ARGEdit edit;
  for (Attribute color : colors) edit.insertNode(color);
  for (NodeId node = 0; node < both.nodeCount(); ++node) {
    std::map<std::pair<Attribute, Attribute>, uint32_t> reached;
    for (Neighbor next : both.successors(node)) ++reached[{next.attribute, colors[next.node]}];
    for (Neighbor next : both.successors(node)) {
      Attribute color = colors[next.node];
      // There is at most one edge to each target, so equal counts mean that the node reaches the
      // whole colour in its half. If 3 nodes have the colour, 3 edges of one attribute are all
      // dropped, while 2 both stay.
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
  // Degrees count both directions, and a loop twice, so a node with a loop stays. In a chain of
  // three nodes the degrees are 1, 2, 1; taking an end away leaves the middle with 1, and it
  // follows.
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
  // By index, because the list grows during the walk.
  for (size_t i = 0; i < nodes.size(); ++i) {
    graph.forEachNeighbor(nodes[i], [&](NodeId neighbor) {
      if (!taken[neighbor]) nodes.push_back(neighbor);
      taken[neighbor] = true;
    });
  }
  // Gives the new numbers, nodes 3, 5, 9 becoming 0, 1, 2, and allows the binary search below.
  std::sort(nodes.begin(), nodes.end());
  ARGEdit edit;
  for (NodeId node : nodes) edit.insertNode(graph.attribute(node));
  for (NodeId from = 0; from < nodes.size(); ++from) {
    for (Neighbor next : graph.successors(nodes[from])) {
      auto to = std::lower_bound(nodes.begin(), nodes.end(), next.node);
      // Only a tree node can be missing here.
      if (to == nodes.end() || *to != next.node) continue;
      edit.insertEdge(from, NodeId(to - nodes.begin()), next.attribute);
    }
  }
  return ARGraph_impl(std::move(edit));
}

}  // namespace

std::vector<Component> unsettledComponents(const ARGraph_impl& both,
                                           const std::vector<Attribute>& colors,
                                           const std::vector<uint32_t>& countsInHalf) {
  ARGraph_impl rest = withoutImpliedEdges(both, colors, countsInHalf);
  // Tree nodes count as taken from the start, so no component begins at one or passes through one.
  std::vector<bool> taken = findTreeNodes(rest);
  std::vector<Component> components;
  for (NodeId node = 0; node < rest.nodeCount(); ++node) {
    if (!taken[node]) components.push_back({node, takeComponent(rest, node, taken)});
  }
  return components;
}

}  // namespace orlax
