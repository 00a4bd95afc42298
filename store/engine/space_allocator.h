// Gives out and takes back the store's space, as the allocation bitmap records it.
//
// - Space that the committed state uses is not given out again before the next commit is durable.
// - The bitmap's pages are objects too: each moves to new space before its first change in a
//   transaction. A range stays reserved, and so out of those moves' way, until its bits are set.
// - Sizes are raised to whole quanta; a size of whole pages gets a position on a page boundary.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "store/engine/object_index.h"

namespace orlax {

struct dbRange {
  offs_t position;
  uint32_t size;

  offs_t end() const { return position + size; }
  bool overlaps(dbRange other) const { return position < other.end() && other.position < end(); }
};

class dbSpaceAllocator {
 public:
  dbSpaceAllocator(dbErrorHandler& errors, dbPagePool& pool, dbObjectIndex& index,
                   dbRootRecord& working)
      : errors_(errors), pool_(pool), index_(index), working_(working) {}

  // Forgets the open transaction and all that is known about where space is free.
  void reset() noexcept;

  // The store grows by at least this many bytes at a time.
  void setExtensionQuantum(uint32_t bytes) { extensionQuantum_ = bytes; }

  offs_t allocate(uint64_t size);

  // Frees at once a range that holds nothing of the committed state.
  void deallocate(dbRange range);

  // Notes a range of the committed state that the transaction no longer needs.
  void retire(dbRange range);

  // Frees the retired ranges. Nothing may be allocated from then until the commit is durable.
  void freeRetired();

 private:
  // A scan's state: the quantum it has come to, and how many free ones end there.
  struct Scan {
    uint32_t at;
    uint32_t run = 0;
  };

  // space_allocator.cpp
  void settle();
  void cloneBitmap(dbRange range);
  void setBits(dbRange range, bool allocated);
  void clearBits(dbRange range);

  // space_search.cpp
  offs_t reserve(uint32_t size);
  std::optional<dbRange> search(Scan& scan, uint32_t endPage, uint32_t size);
  std::optional<dbRange> searchPage(Scan& scan, uint32_t size);
  static bool findQuanta(const uint8_t* bitmap, Scan& scan, uint32_t end, uint32_t quanta);
  static bool findPages(const uint8_t* bitmap, Scan& scan, uint32_t end, uint32_t quanta);
  dbRange grow(uint32_t size, uint32_t freeAtEnd);
  void addBitmapPages(dbRange pages);
  const dbRange* reservedOverlap(dbRange range) const;

  offs_t bitmapPosition(uint32_t page) {
    return index_.pageEntry(kFirstBitmapId + page).position();
  }
  uint32_t bitmapPages() const { return working_.bitmapEnd - kFirstBitmapId; }

  dbErrorHandler& errors_;
  dbPagePool& pool_;
  dbObjectIndex& index_;
  dbRootRecord& working_;
  uint32_t extensionQuantum_ = 0;

  // The quanta where the next searches start.
  uint32_t objectHint_ = 0;
  uint32_t pageHint_ = 0;

  // For each bitmap page, a number of quanta that it is known to have no room for.
  static constexpr uint32_t kRoomUnknown = INT32_MAX;
  std::array<uint32_t, kMaxBitmapPages> noRoomFor_{};

  std::vector<dbRange> reserved_;  // empty between operations
  std::vector<dbRange> retired_;
  size_t retiredCloned_ = 0;  // how many of them have their bitmap pages moved
};

}  // namespace orlax
