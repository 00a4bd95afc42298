#include "query/vm/row_sorter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "query/vm/values.h"

namespace orlax {

std::string_view RowSorter::keep(std::string_view text) {
  return text.empty() ? std::string_view() : std::string_view(texts_.copyText(text), text.size());
}

void RowSorter::addKey(const vmValue_t& key, bool ascending) {
  const DBobject& term = key.term;
  sortCell_t& cell = cells_.emplace_back();
  cell.group = term.empty() ? wellKnown.xsdString : term.datatype;
  cell.ascending = ascending;
  if (isNumber(term)) {
    double number = numberOf(key);
    cell.group = wellKnown.xsdInteger;
    cell.isNaN = std::isnan(number);
    cell.number = cell.isNaN ? 0 : number;
  } else if (term.isNative()) {
    cell.number = term.datatype == wellKnown.xsdBoolean ? term.boolean() : double(term.dateTime());
  } else {
    ValueText text(key);
    bool isBlank = term.isResource() && isBlankText(text.text());
    cell.text = keep(text.text().substr(isBlank));
    cell.language = keep(text.language());
  }
}

std::partial_ordering RowSorter::compareValues(const sortCell_t& a, const sortCell_t& b) {
  if (a.group != b.group) return a.group <=> b.group;
  if (a.isNaN != b.isNaN) return a.isNaN <=> b.isNaN;
  if (a.number != b.number) return a.number <=> b.number;
  if (auto order = a.text <=> b.text; order != 0) return order;
  return a.language <=> b.language;
}

std::vector<uint32_t> RowSorter::sortRows(size_t rowCount, size_t wanted) const {
  if (rowCount == 0) return {};
  size_t keyCount = cells_.size() / rowCount;
  auto orderByLess = [&](uint32_t first, uint32_t second) {
    const sortCell_t* a = &cells_[first * keyCount];
    const sortCell_t* b = &cells_[second * keyCount];
    for (size_t key = 0; key < keyCount; ++key) {
      auto order = compareValues(a[key], b[key]);
      if (order != 0) return (order < 0) == a[key].ascending;
    }
    return first < second;
  };

  std::vector<uint32_t> order(rowCount);
  std::iota(order.begin(), order.end(), 0);
  if (wanted < rowCount) {
    std::partial_sort(order.begin(), order.begin() + ptrdiff_t(wanted), order.end(), orderByLess);
    order.resize(wanted);
  } else {
    std::sort(order.begin(), order.end(), orderByLess);
  }
  return order;
}

}  // namespace orlax
