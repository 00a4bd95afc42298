#include "store/model/matching/match_graphs.h"

#include <vector>

#include "store/model/matching/vf2_state.h"

namespace orlax {
namespace {

// One level of the search: the node of the first graph that it finds a partner for.
struct Level {
  NodeId node;
  // A neighbour on an earlier level, if there is one. Only neighbours of its partner can fit.
  NodeId anchor = kNoNode;
  bool isSuccessor = false;  // of the anchor
  size_t tried = 0;          // candidates
};

// Breadth first, which closes cycles, and so exposes a wrong choice, early.
std::vector<Level> planLevels(const ARGraph_impl& graph) {
  std::vector<Level> levels;
  std::vector<bool> planned(graph.nodeCount());
  auto plan = [&](Level level) {
    if (!planned[level.node]) levels.push_back(level);
    planned[level.node] = true;
  };
  size_t expanded = 0;
  for (NodeId root = 0; root < graph.nodeCount(); ++root) {
    for (plan({root}); expanded < levels.size(); ++expanded) {
      NodeId anchor = levels[expanded].node;
      for (Neighbor next : graph.successors(anchor)) plan({next.node, anchor, true});
      for (Neighbor previous : graph.predecessors(anchor)) plan({previous.node, anchor, false});
    }
  }
  return levels;
}

// The level's next node of the second graph, or kNoNode when all have been tried.
NodeId nextCandidate(Level& level, const ARGraph_impl& second, const VF2State& state) {
  size_t position = level.tried++;
  if (level.anchor == kNoNode) return position < second.nodeCount() ? NodeId(position) : kNoNode;
  NodeId partner = state.partnerOf(level.anchor);
  auto neighbors = level.isSuccessor ? second.successors(partner) : second.predecessors(partner);
  return position < neighbors.size() ? neighbors[position].node : kNoNode;
}

}  // namespace

std::optional<bool> matchGraphs(const ARGraph_impl& first, const ARGraph_impl& second,
                                int64_t steps) {
  if (first.nodeCount() != second.nodeCount()) return false;
  std::vector<Level> levels = planLevels(first);
  VF2State state(first, second);
  for (size_t depth = 0; depth < levels.size();) {
    if (--steps < 0) return std::nullopt;
    Level& level = levels[depth];
    NodeId candidate = nextCandidate(level, second, state);
    if (candidate == kNoNode) {
      if (depth == 0) return false;
      level.tried = 0;
      state.undoPair(levels[--depth].node);
    } else if (state.isCandidate(level.node, candidate)) {
      steps -= int64_t(first.degree(level.node));
      if (!state.isFeasiblePair(level.node, candidate)) continue;
      state.addPair(level.node, candidate);
      ++depth;
    }
  }
  return true;
}

}  // namespace orlax
