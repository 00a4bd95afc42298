// The machine's only way to the stored triples. Whatever terms of a pattern are known, they are a
// prefix of the keys of one index, so every search is one range of it in each graph.
//
// A visitor is called with a `const DBtripleKey&` and returns false to end the search, which then
// returns false too. It may start other searches, but not change the graphs.
#pragma once

#include <algorithm>
#include <span>

#include "query/compile/instruction.h"
#include "store/model/triples.h"

namespace orlax {

// Finds the triples that have the pattern's first `kKnownTerms` terms, in the order `kOrder`.
template <TripleOrder kOrder, int kKnownTerms>
class IndexCursor {
 public:
  // Not inlined, so that a recursion holds the frame of one cursor for each level, not of all.
  template <class Visit>
  [[gnu::noinline]] static bool run(std::span<const DBgraph> graphs, const DBtripleKey& pattern,
                                    const Visit& visit) {
    RotatedKey key(kOrder, pattern);
    Search<Visit> search(visit);
    if (kKnownTerms == 1) search.range = key.sameFirstTerm();
    if (kKnownTerms == 2) search.range = key.sameFirstTwoTerms();
    for (const DBgraph& graph : graphs) {
      dbRef<dbBtree> index = tripleIndex(graph, kOrder);
      if (index && !dbBtree::traverse(theStore(), index, search)) return false;
    }
    return true;
  }

 private:
  template <class Visit>
  struct Search final : dbMySearchFunc {
    explicit Search(const Visit& visitor) : visit(visitor) {}
    bool onMatch(std::string_view key) override { return visit(tripleOfKey(kOrder, key)); }

    const Visit& visit;
  };
};

using CCursorAll = IndexCursor<TripleOrder::kSpo, 0>;
using CCursorS = IndexCursor<TripleOrder::kSpo, 1>;
using CCursorSP = IndexCursor<TripleOrder::kSpo, 2>;
using CCursorP = IndexCursor<TripleOrder::kPos, 1>;
using CCursorPO = IndexCursor<TripleOrder::kPos, 2>;
using CCursorO = IndexCursor<TripleOrder::kOsp, 1>;
using CCursorOS = IndexCursor<TripleOrder::kOsp, 2>;

inline bool anyGraphHolds(std::span<const DBgraph> graphs, const DBtripleKey& triple) {
  return std::any_of(graphs.begin(), graphs.end(), [&](const DBgraph& graph) {
    return graph.spoIndex && containsTriple(graph, triple);
  });
}

// Visits the stored triples that have those terms of the pattern which are not empty. A triple is
// found once in each graph that holds it, but only once in all when the pattern has every term.
template <class Visit>
bool forEachMatch(std::span<const DBgraph> graphs, const DBtripleKey& pattern, const Visit& visit) {
  switch (cursorFor(bool(pattern.subject), bool(pattern.predicate), !pattern.object.empty())) {
    case Opcode::CURSOR_EXACT:
      return !anyGraphHolds(graphs, pattern) || visit(pattern);
    case Opcode::CURSOR_S:
      return CCursorS::run(graphs, pattern, visit);
    case Opcode::CURSOR_SP:
      return CCursorSP::run(graphs, pattern, visit);
    case Opcode::CURSOR_P:
      return CCursorP::run(graphs, pattern, visit);
    case Opcode::CURSOR_PO:
      return CCursorPO::run(graphs, pattern, visit);
    case Opcode::CURSOR_O:
      return CCursorO::run(graphs, pattern, visit);
    case Opcode::CURSOR_OS:
      return CCursorOS::run(graphs, pattern, visit);
    default:
      return CCursorAll::run(graphs, pattern, visit);
  }
}

}  // namespace orlax
