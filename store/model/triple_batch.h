// Adds many triples to a graph, which outlives it. They are held back and entered into each index
// in that index's order, which takes about half the time of entering them as they come.
//
// The graph's indexes and its tripleCount lag behind until flush(). What is held back when the
// batch is destroyed is lost, and after a rollback the batch writes nothing more.
#pragma once

#include <cstdint>
#include <vector>

#include "store/model/triples.h"

namespace orlax {

class TripleBatch {
 public:
  explicit TripleBatch(DBgraph& graph) : graph_(graph) {}

  // Throws as addOrRetractTriple does.
  void add(const DBtripleKey& triple);

  void flush();

 private:
  static constexpr size_t kCapacity = 1 << 16;

  int32_t insertSorted(TripleOrder order) const;

  DBgraph& graph_;
  std::vector<DBtripleKey> pending_;
  uint64_t generation_ = theStore().generation();
};

}  // namespace orlax
