// Blank nodes. Each belongs to one graph, where its label is unique, and is freed when that graph
// is cleared or dropped; so no other graph may use it.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "store/model/graph.h"

namespace orlax {

ResourceRef findBlankNode(std::string_view label, const DBgraph& graph);

// The graph's node with this label, made when there is none.
ResourceRef createBlankNode(std::string_view label, DBgraph& graph);

// Gives a node of the graph a label that no other has.
void relabelBlankNode(std::string_view label, std::string_view newLabel, DBgraph& graph);

// Makes blank nodes that are distinct from all that a graph has. The labels it invents are "genid"
// and a number, counted on from the graph's blankCount.
class BlankNodeMaker {
 public:
  explicit BlankNodeMaker(DBgraph& graph) : graph_(graph), counter_(graph.blankCount) {}

  ResourceRef make();

  // The node gets this label unless it is taken.
  ResourceRef make(std::string_view label);

  // The node that has `label`, once made, or a new one. If make() invented that label for another
  // node, the other one is given a new label.
  ResourceRef labelled(std::string_view label);

 private:
  std::string inventLabel();

  DBgraph& graph_;
  uint32_t counter_;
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
