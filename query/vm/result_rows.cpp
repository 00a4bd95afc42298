/*
 * Keeps each solution as a run of cells in an arena and lists pointers to the runs, so sorting or
 * cutting the result moves only pointers. Distinct solutions gather in an ordered set first,
 * behind a table that catches recent repeats, and can be read once moveSetToRows has copied them.
 */
#include "query/vm/result_rows.h"

#include <algorithm>
#include <bit>
#include <new>

namespace orlax {
namespace {

// A key of the ordered set; the cells follow it.
struct resultRow_t {
  DBobject* cells() { return reinterpret_cast<DBobject*>(this + 1); }

  uint32_t size;
  uint32_t padding = 0;
};

void buildRow(DBobject* cells, std::span<const DBobject> terms, std::span<const uint32_t> columns) {
  for (uint32_t column : columns) *cells++ = terms[column];
}

size_t hashOfRow(std::span<const DBobject> terms, std::span<const uint32_t> columns) {
  constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  uint64_t hash = 0;
  for (uint32_t column : columns) {
    hash = (hash + terms[column].oid + terms[column].payload) * kGoldenRatio;
    // The table index takes only the low bits, so the high half is folded into them.
    hash ^= hash >> 32;
  }
  return hash;
}

}  // namespace

DBobject* ResultRows::newRow() {
  auto* cells = static_cast<DBobject*>(cells_.alloc(width_ * sizeof(DBobject)));
  rows_.push() = cells;
  return cells;
}

void ResultRows::insertRow(std::span<const DBobject> terms, std::span<const uint32_t> columns) {
  width_ = columns.size();
  buildRow(newRow(), terms, columns);
}

void ResultRows::insertDistinct(std::span<const DBobject> terms,
                                std::span<const uint32_t> columns) {
  width_ = columns.size();
  // A power of two lets a mask pick the slot. The table starts at 4 slots; when the set holds 2
  // rows, 4 <= 4 makes it 16. Growing forgets the slots, which costs only searches.
  if (recent_.size() <= 2 * orderedSet_.count()) {
    recent_.assign(std::bit_ceil(4 * orderedSet_.count() + 4), nullptr);
  }
  const DBobject*& recent = recent_[hashOfRow(terms, columns) & (recent_.size() - 1)];
  auto isSame = [&](uint32_t column, const DBobject& cell) { return terms[column] == cell; };
  if (recent && std::equal(columns.begin(), columns.end(), recent, isSame)) return;

  auto size = uint32_t(sizeof(resultRow_t) + width_ * sizeof(DBobject));
  ThreadBlock<void> block(threadAllocator::alloc(nullptr, size));
  buildRow((new (block.get()) resultRow_t{size})->cells(), terms, columns);
  recent = static_cast<resultRow_t*>(orderedSet_.findOrInsert(std::move(block)))->cells();
}

void ResultRows::moveSetToRows() {
  for (const CAvlTree::Node* node = orderedSet_.first(); node; node = CAvlTree::next(node)) {
    std::copy_n(static_cast<resultRow_t*>(node->key)->cells(), width_, newRow());
  }
  // The table points into the set's rows, so both are emptied together.
  orderedSet_.clear();
  recent_.clear();
}

void ResultRows::select(std::span<const size_t> indexes) {
  // The indexes may come in any order, so writing in place could overwrite a pointer still needed.
  std::vector<const DBobject*> all(rows_.begin(), rows_.end());
  rows_.resize(indexes.size());
  for (size_t i = 0; i < indexes.size(); ++i) rows_[i] = all[indexes[i]];
}

void ResultRows::applyOffsetLimit(size_t offset, size_t limit) {
  offset = std::min(offset, count());
  // With 10 rows, offset 8 and limit 5, 2 are kept. The clamped offset keeps the subtraction from
  // wrapping.
  size_t kept = std::min(limit, count() - offset);
  if (offset > 0) std::copy_n(rows_.begin() + offset, kept, rows_.begin());
  rows_.resize(kept);
}

}  // namespace orlax
