// Directed graphs whose nodes and edges carry attributes: numbers that are only ever compared.
//
// Nodes are numbered from 0. There is at most one edge from one node to another, or to itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orlax {

using NodeId = uint32_t;
using Attribute = uint32_t;

constexpr NodeId kNoNode = UINT32_MAX;

// An edge, seen from one of its ends.
struct Neighbor {
  NodeId node;
  Attribute attribute;
};

// Ends the comparison in progress: reports on standard error and throws std::runtime_error.
[[noreturn]] void matcherError(const std::string& message);

// A graph under construction.
class ARGEdit {
 public:
  NodeId nodeCount() const { return NodeId(attributes_.size()); }
  void insertNode(Attribute attribute);

  // An unknown node, or an edge that is there already, is a matcherError.
  void insertEdge(NodeId from, NodeId to, Attribute attribute);

 private:
  friend class ARGraph_impl;

  std::vector<Attribute> attributes_;
  std::vector<std::vector<Neighbor>> successors_;  // each in ascending order
};

// A finished graph.
class ARGraph_impl {
 public:
  explicit ARGraph_impl(ARGEdit edit);

  NodeId nodeCount() const { return NodeId(attributes_.size()); }
  size_t edgeCount() const { return edgeCount_; }
  Attribute attribute(NodeId node) const { return attributes_[node]; }

  // Both in ascending order.
  std::span<const Neighbor> successors(NodeId node) const { return successors_[node]; }
  std::span<const Neighbor> predecessors(NodeId node) const { return predecessors_[node]; }

  size_t degree(NodeId node) const { return successors_[node].size() + predecessors_[node].size(); }
  bool hasEdge(NodeId from, NodeId to, Attribute attribute) const;

  // Calls visit(NodeId) for the other end of every edge of the node.
  template <class Visit>
  void forEachNeighbor(NodeId node, Visit visit) const {
    for (Neighbor next : successors_[node]) visit(next.node);
    for (Neighbor previous : predecessors_[node]) visit(previous.node);
  }

 private:
  std::vector<Attribute> attributes_;
  std::vector<std::vector<Neighbor>> successors_, predecessors_;
  size_t edgeCount_ = 0;
};

}  // namespace orlax
