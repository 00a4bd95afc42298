// ORDER BY. Each key of each row is turned into a cell once, so comparing needs no store; under a
// LIMIT only the best rows so far are kept, and most others lose on their first key.
//
// The order is total. Keys that fail come first; then the resources, by their text; then the
// literals, grouped by datatype in the order of the ids. All numbers are one group, by value and
// with NaN last. An unbound key is the empty string. Rows with equal keys keep their order.
#pragma once

#include <string_view>
#include <vector>

#include "query/vm/values.h"
#include "store/support/result_arena.h"

namespace orlax {

class RowSorter {
 public:
  // Neither may be 0.
  RowSorter(size_t keyCount, size_t wantedRows) : keyCount_(keyCount), wantedRows_(wantedRows) {}

  // Rows come by ascending index, each followed by its keys. When addKey gives false the row is
  // not among those wanted, and its other keys must not follow.
  void beginRow(size_t index);
  bool addKey(const vmValue_t& key, bool ascending);

  // The indexes of the wanted rows, in order.
  std::vector<size_t> sortRows();

 private:
  // Compared member by member; what does not apply to the group is the same in all its cells.
  struct sortCell_t {
    ResourceRef group;
    bool ascending = true;
    bool isNaN = false;
    double number = 0;
    std::string_view text;
    std::string_view language;
  };

  struct Row {
    size_t index;
    size_t firstCell;
  };

  // The cell borrows the text.
  static sortCell_t cellOf(const vmValue_t& key, const ValueText& text);
  // Both are negative, zero or positive; the second heeds the direction.
  static int compareValues(const sortCell_t& a, const sortCell_t& b);
  static int compareKeys(const sortCell_t& a, const sortCell_t& b);
  auto orderByLess() const;
  std::string_view keep(std::string_view text);
  void admitRow();

  size_t keyCount_;
  size_t wantedRows_;
  std::vector<Row> rows_;  // once there are as many as wanted, a heap with the last in front
  std::vector<sortCell_t> cells_;
  CResultArena texts_;

  Row current_{};
  bool tiesWithLast_ = false;  // the heap is full, and the keys so far are those of its front
};

}  // namespace orlax
