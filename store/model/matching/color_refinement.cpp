#include "store/model/matching/color_refinement.h"

#include <algorithm>
#include <compare>
#include <functional>
#include <unordered_map>
#include <utility>

#include "store/model/matching/runs.h"

namespace orlax {
namespace {

// The nodes of one colour form a cell. A queued cell has yet to be used as a splitter: to divide
// all cells by the number of edges that their nodes have with it.
class Partition {
 public:
  explicit Partition(const ARGraph_impl& graph)
      : graph_(graph), colors_(graph.nodeCount()), positions_(graph.nodeCount()) {
    std::unordered_map<Attribute, Attribute> colorOfAttribute;
    for (NodeId node = 0; node < graph.nodeCount(); ++node) {
      auto [entry, isNew] = colorOfAttribute.try_emplace(graph.attribute(node), cells_.size());
      if (isNew) enqueue(newCell());
      place(node, entry->second);
    }
  }

  std::vector<Attribute> refine() && {
    while (!queue_.empty()) {
      Attribute splitter = queue_.back();
      queue_.pop_back();
      cells_[splitter].queued = false;
      splitBy(splitter);
    }
    return std::move(colors_);
  }

 private:
  struct Cell {
    std::vector<NodeId> nodes;
    bool queued = false;
  };

  // An edge between the splitter and `node`. Its kind is its attribute and its direction.
  struct Contact {
    uint64_t kind;
    NodeId node;
    // NOLINTNEXTLINE(modernize-use-nullptr): it takes the 0 of the generated code for a pointer
    friend auto operator<=>(const Contact&, const Contact&) = default;
  };

  // A node that has `count` contacts of one kind.
  struct Touched {
    Attribute color;
    size_t count;
    NodeId node;
    // NOLINTNEXTLINE(modernize-use-nullptr): it takes the 0 of the generated code for a pointer
    friend auto operator<=>(const Touched&, const Touched&) = default;
  };

  void splitBy(Attribute splitter) {
    std::vector<Contact> contacts;
    for (NodeId node : cells_[splitter].nodes) {
      for (Neighbor next : graph_.successors(node)) {
        contacts.push_back({uint64_t{next.attribute} * 2, next.node});
      }
      for (Neighbor previous : graph_.predecessors(node)) {
        contacts.push_back({uint64_t{previous.attribute} * 2 + 1, previous.node});
      }
    }
    std::sort(contacts.begin(), contacts.end());
    forEachRun(std::span(contacts), std::mem_fn(&Contact::kind),
               [this](std::span<Contact> ofOneKind) { splitByCounts(ofOneKind); });
  }

  void splitByCounts(std::span<Contact> contacts) {
    std::vector<Touched> touched;
    forEachRun(contacts, std::mem_fn(&Contact::node), [&](std::span<Contact> ofOneNode) {
      NodeId node = ofOneNode.front().node;
      touched.push_back({colors_[node], ofOneNode.size(), node});
    });
    std::sort(touched.begin(), touched.end());
    forEachRun(std::span(touched), std::mem_fn(&Touched::color),
               [this](std::span<Touched> inOneCell) { splitCell(inOneCell); });
  }

  // The untouched nodes keep the colour; if there are none, those with the highest count do.
  void splitCell(std::span<Touched> touched) {
    Attribute color = touched.front().color;
    std::vector<Attribute> parts = {color};
    forEachRun(touched, std::mem_fn(&Touched::count), [&](std::span<Touched> alike) {
      if (alike.size() == cells_[color].nodes.size()) return;
      parts.push_back(newCell());
      for (const Touched& one : alike) move(one.node, parts.back());
    });
    // Once the whole cell has been a splitter, its largest part tells nothing that the others do
    // not. Leaving it out is what bounds the time.
    if (!cells_[color].queued) {
      parts.erase(std::max_element(parts.begin(), parts.end(), [this](Attribute a, Attribute b) {
        return cells_[a].nodes.size() < cells_[b].nodes.size();
      }));
    }
    for (Attribute part : parts) enqueue(part);
  }

  Attribute newCell() {
    cells_.emplace_back();
    return Attribute(cells_.size() - 1);
  }

  void enqueue(Attribute color) {
    if (!std::exchange(cells_[color].queued, true)) queue_.push_back(color);
  }

  void place(NodeId node, Attribute color) {
    colors_[node] = color;
    positions_[node] = uint32_t(cells_[color].nodes.size());
    cells_[color].nodes.push_back(node);
  }

  void move(NodeId node, Attribute color) {
    std::vector<NodeId>& old = cells_[colors_[node]].nodes;
    old[positions_[node]] = old.back();
    positions_[old.back()] = positions_[node];
    old.pop_back();
    place(node, color);
  }

  const ARGraph_impl& graph_;
  std::vector<Attribute> colors_;
  std::vector<uint32_t> positions_;  // of the nodes in their cells
  std::vector<Cell> cells_;
  std::vector<Attribute> queue_;
};

}  // namespace

std::vector<Attribute> refineColors(const ARGraph_impl& graph) { return Partition(graph).refine(); }

}  // namespace orlax
