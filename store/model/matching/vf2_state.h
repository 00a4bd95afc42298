// A partial isomorphism between two graphs, grown and shrunk one pair of nodes at a time, with the
// VF2 rules that tell when it cannot be completed.
//
// A node is in the in-terminal set when it is matched or has an edge to a matched node, and in the
// out-terminal set when it is matched or has an edge from one.
#pragma once

#include <cstdint>
#include <vector>

#include "store/model/matching/attributed_graph.h"

namespace orlax {

class VF2State {
 public:
  VF2State(const ARGraph_impl& first, const ARGraph_impl& second)
      : first_(first), second_(second) {}

  // The partner of a node of the first graph, or kNoNode.
  NodeId partnerOf(NodeId node) const { return first_.core[node]; }

  // Tests that take constant time: `candidate` is unmatched and looks like `node`.
  bool isCandidate(NodeId node, NodeId candidate) const;

  // The edges of the two agree with the pairs so far, and they have as many of each kind to come.
  bool isFeasiblePair(NodeId node, NodeId candidate) const;

  void addPair(NodeId node, NodeId partner);

  // `node` is that of the pair added last.
  void undoPair(NodeId node);

 private:
  // How many neighbours of a node are of each kind.
  struct Lookahead {
    uint32_t matched = 0, inTerminal = 0, outTerminal = 0, untouched = 0;
    friend bool operator==(const Lookahead&, const Lookahead&) = default;
  };

  struct Side {
    explicit Side(const ARGraph_impl& whole);

    Lookahead lookahead(std::span<const Neighbor> neighbors) const;

    // Replaces the depth `from` by `to` in the terminal entries that matching the node gives.
    void setDepths(NodeId node, uint32_t from, uint32_t to);

    const ARGraph_impl& graph;
    std::vector<NodeId> core;  // the partners
    // The number of pairs when the node entered that terminal set; 0 while it is outside.
    std::vector<uint32_t> in, out;
  };

  Side first_, second_;
  uint32_t depth_ = 0;
};

}  // namespace orlax
