// Changing the bitmap. Finding room in it is in space_search.cpp.
#include "store/engine/space_allocator.h"

#include <algorithm>

namespace orlax {
namespace {

dbRange inWholeQuanta(dbRange range) {
  range.size = roundUp(range.size, kQuantumSize);
  return range;
}

// Inverts the bits from `first` up to `end`. False if one of them was not `expected`.
bool invertBits(uint8_t* bitmap, uint32_t first, uint32_t end, bool expected) {
  while (first < end) {
    uint32_t count = std::min(end - first, 8 - first % 8);
    uint8_t mask = ((1U << count) - 1) << first % 8;
    uint8_t& byte = bitmap[first / 8];
    if ((byte & mask) != (expected ? mask : 0)) return false;
    byte ^= mask;
    first += count;
  }
  return true;
}

}  // namespace

void dbSpaceAllocator::reset() noexcept {
  objectHint_ = 0;
  pageHint_ = 0;
  noRoomFor_.fill(kRoomUnknown);
  reserved_.clear();
  retired_ = std::vector<dbRange>();
  retiredCloned_ = 0;
}

offs_t dbSpaceAllocator::allocate(uint64_t size) {
  if (size > kMaxStoreSize) errors_.outOfSpace();
  offs_t position = reserve(roundUp(size, kQuantumSize));
  settle();
  return position;
}

void dbSpaceAllocator::deallocate(dbRange range) {
  cloneBitmap(range);
  settle();
  clearBits(inWholeQuanta(range));
}

void dbSpaceAllocator::retire(dbRange range) {
  retired_.push_back(inWholeQuanta(range));
  settle();
}

void dbSpaceAllocator::freeRetired() {
  for (dbRange range : std::exchange(retired_, {})) clearBits(range);
  retiredCloned_ = 0;
}

// Moves the bitmap pages of all reserved and retired ranges, then marks the reserved ones. Each
// move reserves one range more and retires another, but no page moves twice.
void dbSpaceAllocator::settle() {
  size_t reservedCloned = 0;
  while (reservedCloned < reserved_.size() || retiredCloned_ < retired_.size()) {
    cloneBitmap(reservedCloned < reserved_.size() ? reserved_[reservedCloned++]
                                                  : retired_[retiredCloned_++]);
  }
  for (dbRange range : reserved_) setBits(range, true);
  reserved_.clear();
}

void dbSpaceAllocator::cloneBitmap(dbRange range) {
  uint32_t last = (range.end() - 1) / kBitmapPageSpan;
  for (uint32_t page = range.position / kBitmapPageSpan; page <= last; ++page) {
    dbIndexEntry old = index_.pageEntry(kFirstBitmapId + page);
    if (old.isModified()) continue;
    offs_t copy = reserve(kPageSize);
    pool_.copyPage(copy, old.position());
    index_.set(kFirstBitmapId + page, {copy | dbIndexEntry::kPage | dbIndexEntry::kModified});
    retired_.push_back({old.position(), kPageSize});
  }
}

// The bitmap pages of the range must have been moved.
void dbSpaceAllocator::setBits(dbRange range, bool allocated) {
  uint32_t end = range.end() / kQuantumSize;
  for (uint32_t quantum = range.position / kQuantumSize; quantum < end;) {
    uint32_t page = quantum / kQuantaPerBitmapPage;
    uint32_t first = quantum % kQuantaPerBitmapPage;
    uint32_t count = std::min(end - quantum, kQuantaPerBitmapPage - first);
    dbWritePin bitmap = pool_.pinForWriting(bitmapPosition(page));
    if (!invertBits(&bitmap.as<uint8_t>(), first, first + count, !allocated)) errors_.damaged();
    if (!allocated) noRoomFor_[page] = kRoomUnknown;
    if (allocated && count == kQuantaPerBitmapPage) noRoomFor_[page] = 0;
    quantum += count;
  }
}

void dbSpaceAllocator::clearBits(dbRange range) {
  setBits(range, false);
  bool holdsPage = range.position % kPageSize == 0 && range.size >= kPageSize;
  uint32_t& hint = holdsPage ? pageHint_ : objectHint_;
  uint32_t quantum = range.position / kQuantumSize;
  if (quantum / kQuantaPerBitmapPage == hint / kQuantaPerBitmapPage) hint = std::min(hint, quantum);
}

}  // namespace orlax
