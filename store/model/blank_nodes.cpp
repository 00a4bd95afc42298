/*
 * Keeps a graph's blank nodes and the index from marked label to node in step, so creating or
 * relabelling a node changes both. BlankNodeMaker settles labels on top of this: it looks a label
 * up in the index and, where it has to invent one, records that in invented_. BlankNodeCopier
 * passes each foreign node through the maker once and remembers the result in copies_.
 */
#include "store/model/blank_nodes.h"

#include <charconv>

#include "store/model/indexes.h"
#include "store/model/record_buffer.h"
#include "store/model/term_text.h"
#include "store/support/text.h"

namespace orlax {
namespace {

constexpr std::string_view kInventedPrefix = "genid";

// What the node's record holds, and its key in the graph's index.
mystring blankText(std::string_view label) {
  mystring text;
  text += kBlankMarker;
  text += label;
  return text;
}

// The label must be free.
ResourceRef createBlankNode(std::string_view label, DBgraph& graph) {
  mystring text = blankText(label);
  CRecordBuffer record(theStore().tables.resource);
  record.appendBytes(text);
  ResourceRef node{record.storeRecord()};
  enterInIndex(graph.blankIndex, text, node);
  ++graph.blankCount;
  return node;
}

// The new label must be free.
void relabel(ResourceRef node, std::string_view label, const DBgraph& graph) {
  // The old key is read from the record, so this must come before the rewrite. The node keeps its
  // oid, and with it the triples that refer to it.
  removeFromIndex(graph.blankIndex, loadResourceText(node), node);
  mystring text = blankText(label);
  CRecordBuffer record(theStore().tables.resource);
  record.appendBytes(text);
  record.rewriteRecord(node.oid);
  enterInIndex(graph.blankIndex, text, node);
}

std::string inventedLabel(size_t number) { return concat(kInventedPrefix, std::to_string(number)); }

}  // namespace

ResourceRef findBlankNode(std::string_view label, const DBgraph& graph) {
  return findInIndex<DBresource>(graph.blankIndex, blankText(label));
}

void freeBlankNodes(DBgraph& graph) {
  for (ResourceRef node : listIndex<DBresource>(graph.blankIndex)) {
    // Freeing whatever a damaged index points at would spread the damage.
    if (!isBlankNode(node)) theStore().damaged();
    theStore().freeObject(node.oid);
  }
  // The nodes are listed from this index, so it is emptied after they are freed.
  dbBtree::purge(theStore(), graph.blankIndex);
  graph.blankCount = 0;
}

ResourceRef BlankNodeMaker::make() { return createBlankNode(inventLabel(), graph_); }

ResourceRef BlankNodeMaker::make(std::string_view label) {
  return findBlankNode(label, graph_) ? make() : createBlankNode(label, graph_);
}

ResourceRef BlankNodeMaker::labelled(std::string_view label) {
  if (ResourceRef node = findBlankNode(label, graph_)) {
    if (!takeBackInvented(label)) return node;
    // takeBackInvented has cleared the mark, and the node moves to a fresh label, so the asked one
    // is free for the creation below.
    relabel(node, inventLabel(), graph_);
  }
  return createBlankNode(label, graph_);
}

std::string BlankNodeMaker::inventLabel() {
  for (;;) {
    std::string label = inventedLabel(firstNumber_ + invented_.size());
    // A taken number is recorded too, as false, which moves the search on. With firstNumber_ 5 and
    // "genid5" taken, the vector becomes {false}, and the next try is 5 + 1, "genid6".
    invented_.push_back(!findBlankNode(label, graph_));
    if (invented_.back()) return label;
  }
}

// Tells whether the label was an invented one; it no longer is.
bool BlankNodeMaker::takeBackInvented(std::string_view label) {
  if (!label.starts_with(kInventedPrefix)) return false;
  size_t number = 0;
  std::from_chars(label.data() + kInventedPrefix.size(), label.data() + label.size(), number);
  size_t position = number - firstNumber_;  // wraps round for the numbers before the first
  // Rebuilding the label refuses other spellings of a number: "genid06" and "genid6x" both parse
  // as 6 but differ from "genid6".
  if (position >= invented_.size() || !invented_[position] || label != inventedLabel(number)) {
    return false;
  }
  invented_[position] = false;
  return true;
}

DBtripleKey BlankNodeCopier::carry(DBtripleKey triple) {
  triple.subject = carry(triple.subject);
  if (triple.object.isResource()) {
    triple.object = DBobject::ofResource(carry(triple.object.resource()));
  }
  return triple;
}

ResourceRef BlankNodeCopier::carry(ResourceRef resource) {
  if (auto copy = copies_.find(resource.oid); copy != copies_.end()) return copy->second;
  if (!isBlankNode(resource)) return resource;
  mystring label(ResourceView(resource).blankLabel());
  // An equal label is not enough, as graphs may share labels; the destination's index must lead to
  // this very node.
  bool isOwn = findBlankNode(label, destination_) == resource;
  return copies_[resource.oid] = isOwn ? resource : maker_.make(label);
}

}  // namespace orlax
