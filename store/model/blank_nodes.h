// Blank nodes. Each belongs to one graph, where its label is unique, and is freed when that graph
// is cleared or dropped; so no other graph may use it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/model/graph.h"

namespace orlax {

ResourceRef findBlankNode(std::string_view label, const DBgraph& graph);

// Frees all the nodes of a graph that has no triples.
void freeBlankNodes(DBgraph& graph);

// Makes the blank nodes of a graph, which outlives it. The labels that it invents are "genid" and a
// number, counted on from the graph's blankCount and past the labels that are taken.
class BlankNodeMaker {
 public:
  explicit BlankNodeMaker(DBgraph& graph) : graph_(graph), firstNumber_(graph.blankCount + 1) {}

  // A new node.
  ResourceRef make();

  // A new node, which gets this label unless it is taken.
  ResourceRef make(std::string_view label);

  // The node that the label names, made when there is none. That is never a node for which this
  // object invented the label: such a node gives the label up and gets another.
  ResourceRef labelled(std::string_view label);

 private:
  std::string inventLabel();
  bool takeBackInvented(std::string_view label);

  DBgraph& graph_;
  size_t firstNumber_;
  std::vector<bool> invented_;  // for each number tried so far, whether an anonymous node has it
};

// Carries terms into a graph. A blank node of another graph becomes a new node of this one, the
// same each time it is met; all other terms stay as they are.
//
// The graph outlives the copier, and no graph is cleared or dropped while it is in use.
class BlankNodeCopier {
 public:
  explicit BlankNodeCopier(DBgraph& destination) : destination_(destination), maker_(destination) {}

  // The subject and the object are carried; both must be present.
  DBtripleKey carry(DBtripleKey triple);

 private:
  ResourceRef carry(ResourceRef resource);

  DBgraph& destination_;
  BlankNodeMaker maker_;
  std::unordered_map<oid_t, ResourceRef> copies_;
};

}  // namespace orlax
