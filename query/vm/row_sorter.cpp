/*
 * Picks and orders the wanted rows while their keys arrive. beginRow marks where a row's cells
 * start, addKey appends a cell for each key, and the last key admits the row to a heap with the
 * worst kept row in front. Once the heap is full, a row is dropped at the first key that proves it
 * worse than that front. sortRows leaves the rows ascending, which is no longer such a heap, so it
 * comes last.
 */
#include "query/vm/row_sorter.h"

#include <algorithm>
#include <cmath>

namespace orlax {

RowSorter::sortCell_t RowSorter::cellOf(const vmValue_t& key, const ValueText& text) {
  const DBobject& term = key.term;
  sortCell_t cell;
  cell.group = term.empty() && !hasFailed(key) ? wellKnown.xsdString : term.datatype;
  if (isNumber(term)) {
    double number = term.isNative() ? numberOf(key) : leadingDouble(text.text());
    cell.group = wellKnown.xsdInteger;
    cell.isNaN = std::isnan(number);
    // NaN differs even from itself, so a stored NaN would make two such cells each sort after the
    // other. With 0 here, isNaN alone decides.
    cell.number = cell.isNaN ? 0 : number;
  } else if (term.isNative()) {
    cell.number = term.datatype == wellKnown.xsdBoolean ? term.boolean() : double(term.dateTime());
  } else {
    // The condition becomes an offset of 0 or 1, which skips the first character of a blank node's
    // text.
    cell.text = text.text().substr(term.isResource() && isBlankText(text.text()));
    cell.language = text.language();
  }
  return cell;
}

int RowSorter::compareValues(const sortCell_t& a, const sortCell_t& b) {
  if (a.group != b.group) return a.group.oid < b.group.oid ? -1 : 1;
  if (a.isNaN != b.isNaN) return a.isNaN ? 1 : -1;
  if (a.number != b.number) return a.number < b.number ? -1 : 1;
  if (int order = a.text.compare(b.text)) return order;
  return a.language.compare(b.language);
}

int RowSorter::compareKeys(const sortCell_t& a, const sortCell_t& b) {
  return a.ascending ? compareValues(a, b) : compareValues(b, a);
}

auto RowSorter::orderByLess() const {
  return [this](const Row& a, const Row& b) {
    for (size_t key = 0; key < keyCount_; ++key) {
      int order = compareKeys(cells_[a.firstCell + key], cells_[b.firstCell + key]);
      if (order != 0) return order < 0;
    }
    // The index settles ties, since std::sort alone does not keep equal rows in order.
    return a.index < b.index;
  };
}

void RowSorter::beginRow(size_t index) {
  current_ = {index, cells_.size()};
  tiesWithLast_ = rows_.size() == wantedRows_;
}

bool RowSorter::addKey(const vmValue_t& key, bool ascending) {
  ValueText text(key);
  sortCell_t cell = cellOf(key, text);
  cell.ascending = ascending;
  size_t keyIndex = cells_.size() - current_.firstCell;
  bool isLastKey = keyIndex + 1 == keyCount_;

  if (tiesWithLast_) {
    int order = compareKeys(cell, cells_[rows_.front().firstCell + keyIndex]);
    tiesWithLast_ = order == 0;
    // A full tie loses too, because the new row has the higher index. If the front has keys 3, 7
    // and the row 3, 9, the first key ties, the second loses, and both cells go.
    if (order > 0 || (tiesWithLast_ && isLastKey)) {
      cells_.resize(current_.firstCell);
      return false;
    }
  }
  // The text is borrowed from the local ValueText, so it is copied, but only once the key has
  // survived.
  cell.text = keep(cell.text);
  cell.language = keep(cell.language);
  cells_.push_back(cell);
  if (isLastKey) admitRow();
  return true;
}

std::string_view RowSorter::keep(std::string_view text) {
  return text.empty() ? std::string_view() : std::string_view(texts_.copyText(text), text.size());
}

void RowSorter::admitRow() {
  if (rows_.size() < wantedRows_) {
    rows_.push_back(current_);
    if (rows_.size() == wantedRows_) std::make_heap(rows_.begin(), rows_.end(), orderByLess());
    return;
  }
  std::pop_heap(rows_.begin(), rows_.end(), orderByLess());
  rows_.back() = current_;
  std::push_heap(rows_.begin(), rows_.end(), orderByLess());
}

std::vector<size_t> RowSorter::sortRows() {
  std::sort(rows_.begin(), rows_.end(), orderByLess());
  std::vector<size_t> indexes;
  indexes.reserve(rows_.size());
  for (const Row& row : rows_) indexes.push_back(row.index);
  return indexes;
}

}  // namespace orlax
