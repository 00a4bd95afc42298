// The solutions of a query, each as one cell for each column.
//
// A solution goes either to the rows, in the order found, or to the ordered set, which keeps each
// once, in the order of their bytes, until it is moved to the rows. Only the rows are read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "store/model/object.h"
#include "store/support/avl_tree.h"
#include "store/support/result_arena.h"
#include "store/support/small_array.h"

namespace orlax {

class ResultRows {
 public:
  // Both take the terms at the places `columns`, which are as many each time.
  void insertRow(std::span<const DBobject> terms, std::span<const uint32_t> columns);
  void insertDistinct(std::span<const DBobject> terms, std::span<const uint32_t> columns);

  void moveSetToRows();

  // Keeps the rows of these indexes, in this order.
  void select(std::span<const size_t> indexes);

  // Drops the first `offset` rows, and those after `limit` more.
  void applyOffsetLimit(size_t offset, size_t limit);

  size_t count() const { return rows_.size(); }
  std::span<const DBobject> operator[](size_t index) const { return {rows_[index], width_}; }

 private:
  DBobject* newRow();

  size_t width_ = 0;
  CResultArena cells_;
  CSmallArray<const DBobject*> rows_;
  CAvlTree orderedSet_;
  // Some of the set's rows, each at its hash: most duplicates are seen here, without a search.
  std::vector<const DBobject*> recent_;
};

}  // namespace orlax
