// ORDER BY. Each key of each row is turned into a cell once, so comparing needs no store.
//
// The order is total. Resources come first, by their text; then the literals, grouped by datatype
// in the order of the ids. All numbers are one group, by value and with NaN last. A key that is
// unbound or fails is the empty string. Rows with equal keys stay in the order they had.
#pragma once

#include <string_view>
#include <vector>

#include "query/compile/instruction.h"
#include "store/support/result_arena.h"

namespace orlax {

class RowSorter {
 public:
  // The keys of the first row, then those of the second, and so on.
  void addKey(const vmValue_t& key, bool ascending);

  // The indexes of the first `wanted` rows in order, of `rowCount` that have given their keys.
  std::vector<uint32_t> sortRows(size_t rowCount, size_t wanted) const;

 private:
  // Compared member by member; what does not apply to the group is the same in all its cells.
  struct sortCell_t {
    ResourceRef group;
    bool ascending;
    bool isNaN = false;
    double number = 0;
    std::string_view text;
    std::string_view language;
  };

  static std::partial_ordering compareValues(const sortCell_t& a, const sortCell_t& b);
  std::string_view keep(std::string_view text);

  std::vector<sortCell_t> cells_;
  CResultArena texts_;
};

}  // namespace orlax
