/*
 * Builds graphs in two stages: insertNode and insertEdge grow an ARGEdit, then the ARGraph_impl
 * constructor takes over its lists and derives the predecessors from them. Successor lists stay
 * sorted by node throughout, which lets insertEdge notice a duplicate and hasEdge find an edge by
 * binary search. Bad input leaves through matcherError.
 */
#include "store/model/matching/attributed_graph.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace orlax {
namespace {

auto placeOf(NodeId node, const std::vector<Neighbor>& neighbors) {
  return std::partition_point(neighbors.begin(), neighbors.end(),
                              [node](Neighbor neighbor) { return neighbor.node < node; });
}

[[noreturn]] void badParameter(int position, NodeId node) {
  matcherError("Bad param " + std::to_string(position) +
               " in ARGEdit::InsertEdge: " + std::to_string(node));
}

}  // namespace

void matcherError(const std::string& message) {
  std::fprintf(stderr, "ERROR: %s\n", message.c_str());
  throw std::runtime_error(message);
}

void ARGEdit::insertNode(Attribute attribute) {
  attributes_.push_back(attribute);
  successors_.emplace_back();
}

void ARGEdit::insertEdge(NodeId from, NodeId to, Attribute attribute) {
  // Must come before `from` is used as an index. Both ends have to be inserted as nodes before
  // their edge.
  if (from >= nodeCount()) badParameter(1, from);
  std::vector<Neighbor>& successors = successors_[from];
  auto place = placeOf(to, successors);
  if (to >= nodeCount() || (place != successors.end() && place->node == to)) {
    badParameter(2, to);
  }
  successors.insert(place, {to, attribute});
}

ARGraph_impl::ARGraph_impl(ARGEdit edit)
    : attributes_(std::move(edit.attributes_)),
      successors_(std::move(edit.successors_)),
      predecessors_(attributes_.size()) {
  // Going through the sources in ascending order sorts the predecessor lists without a sort: edges
  // from 0 and from 1 to node 2 give it the predecessors 0, 1.
  for (NodeId from = 0; from < nodeCount(); ++from) {
    for (Neighbor to : successors_[from]) predecessors_[to.node].push_back({from, to.attribute});
    edgeCount_ += successors_[from].size();
  }
}

bool ARGraph_impl::hasEdge(NodeId from, NodeId to, Attribute attribute) const {
  auto place = placeOf(to, successors_[from]);
  return place != successors_[from].end() && place->node == to && place->attribute == attribute;
}

}  // namespace orlax
