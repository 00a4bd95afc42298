/*
 * Keeps the pairing as two Sides that mirror each other: partners in `core`, and in `in` and `out`
 * the depth at which a node entered each terminal set. addPair stamps entries that are still 0
 * with the new depth, and undoPair clears just that stamp, so pairs must be undone in reverse
 * order. isCandidate and isFeasiblePair compare the Sides without changing them.
 */
#include "store/model/matching/vf2_state.h"

namespace orlax {

VF2State::Side::Side(const ARGraph_impl& whole)
    : graph(whole), core(whole.nodeCount(), kNoNode), in(core.size()), out(core.size()) {}

VF2State::Lookahead VF2State::Side::lookahead(std::span<const Neighbor> neighbors) const {
  Lookahead counts;
  for (Neighbor neighbor : neighbors) {
    NodeId node = neighbor.node;
    // The kinds overlap: a matched node is in both terminal sets too, and so adds to three of the
    // counts.
    counts.matched += core[node] != kNoNode;
    counts.inTerminal += in[node] != 0;
    counts.outTerminal += out[node] != 0;
    counts.untouched += in[node] == 0 && out[node] == 0;
  }
  return counts;
}

void VF2State::Side::setDepths(NodeId node, uint32_t from, uint32_t to) {
  // Entries of other pairs are left alone: a neighbour marked at depth 1 keeps its 1 when depth 2
  // is set and when it is undone.
  auto set = [from, to](uint32_t& depth) {
    if (depth == from) depth = to;
  };
  set(in[node]);
  set(out[node]);
  for (Neighbor previous : graph.predecessors(node)) set(in[previous.node]);
  for (Neighbor next : graph.successors(node)) set(out[next.node]);
}

bool VF2State::isCandidate(NodeId node, NodeId candidate) const {
  // Equal depths are stricter than equal membership: both nodes must have entered each set with
  // the same pair.
  return second_.core[candidate] == kNoNode &&
         first_.graph.attribute(node) == second_.graph.attribute(candidate) &&
         first_.graph.degree(node) == second_.graph.degree(candidate) &&
         first_.in[node] == second_.in[candidate] && first_.out[node] == second_.out[candidate];
}

bool VF2State::isFeasiblePair(NodeId node, NodeId candidate) const {
  const ARGraph_impl& first = first_.graph;
  const ARGraph_impl& second = second_.graph;
  for (Neighbor next : first.successors(node)) {
    // The far end of a loop is the node itself, which has no partner yet, so the candidate stands
    // in. The predecessor pass below then skips the loop.
    NodeId partner = next.node == node ? candidate : partnerOf(next.node);
    if (partner != kNoNode && !second.hasEdge(candidate, partner, next.attribute)) return false;
  }
  for (Neighbor previous : first.predecessors(node)) {
    NodeId partner = partnerOf(previous.node);
    if (partner != kNoNode && !second.hasEdge(partner, candidate, previous.attribute)) return false;
  }
  // As many matched neighbours on both sides: the candidate has no edge that the node lacks.
  return first_.lookahead(first.successors(node)) ==
             second_.lookahead(second.successors(candidate)) &&
         first_.lookahead(first.predecessors(node)) ==
             second_.lookahead(second.predecessors(candidate));
}

void VF2State::addPair(NodeId node, NodeId partner) {
  // Raised first, since a stamp of 0 would mean outside.
  ++depth_;
  first_.core[node] = partner;
  second_.core[partner] = node;
  first_.setDepths(node, 0, depth_);
  second_.setDepths(partner, 0, depth_);
}

void VF2State::undoPair(NodeId node) {
  NodeId partner = partnerOf(node);
  first_.setDepths(node, depth_, 0);
  second_.setDepths(partner, depth_, 0);
  first_.core[node] = kNoNode;
  second_.core[partner] = kNoNode;
  --depth_;
}

}  // namespace orlax
