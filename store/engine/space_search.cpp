// Finding room in the bitmap, and extending it when there is none.
#include <algorithm>
#include <bit>
#include <cstring>

#include "store/engine/space_allocator.h"

namespace orlax {
namespace {

constexpr uint32_t kQuantaPerPage = kPageSize / kQuantumSize;

struct FreeRun {
  uint8_t start;
  uint8_t length;
};

// For each value of a bitmap byte, the first of its longest runs of clear bits.
constexpr std::array<FreeRun, 256> kLongestRun = [] {
  std::array<FreeRun, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    for (uint8_t start = 0; start < 8; ++start) {
      uint8_t length = std::countr_zero((byte | 256) >> start);
      if (length > table[byte].length) table[byte] = {start, length};
    }
  }
  return table;
}();

bool isPageRequest(uint32_t size) { return size % kPageSize == 0; }

// Where a scan for `size` can resume so as to see nothing before `quantum`.
uint32_t nextScanStart(uint32_t quantum, uint32_t size) {
  return roundUp(quantum, isPageRequest(size) ? kQuantaPerPage : 8);
}

}  // namespace

// Searches from the hint to the end, then from the start to the hint, and then grows the store.
offs_t dbSpaceAllocator::reserve(uint32_t size) {
  uint32_t& hint = isPageRequest(size) ? pageHint_ : objectHint_;
  Scan fromHint{nextScanStart(hint / 8 * 8, size)};
  std::optional<dbRange> found = search(fromHint, bitmapPages(), size);
  if (!found && hint != 0) {
    Scan fromStart{0};
    found = search(fromStart, hint / kQuantaPerBitmapPage + 1, size);
  }
  dbRange range = found ? *found : grow(size, fromHint.run);

  // Only a damaged bitmap shows these as free.
  if (range.position < kPageSize || range.overlaps({working_.index, working_.indexSize * 4}) ||
      range.overlaps({working_.shadowIndex, working_.shadowIndexSize * 4})) {
    errors_.damaged();
  }
  reserved_.push_back(range);
  hint = range.end() / kQuantumSize - 1;
  working_.size = std::max(working_.size, range.end());
  return range.position;
}

std::optional<dbRange> dbSpaceAllocator::search(Scan& scan, uint32_t endPage, uint32_t size) {
  while (scan.at < endPage * kQuantaPerBitmapPage) {
    std::optional<dbRange> range = searchPage(scan, size);
    if (!range) continue;
    const dbRange* taken = reservedOverlap(*range);
    if (!taken) return range;
    scan = {nextScanStart(taken->end() / kQuantumSize, size)};
  }
  return std::nullopt;
}

// Goes on to the end of the bitmap page that the scan stands in.
std::optional<dbRange> dbSpaceAllocator::searchPage(Scan& scan, uint32_t size) {
  uint32_t quanta = size / kQuantumSize;
  uint32_t page = scan.at / kQuantaPerBitmapPage;
  uint32_t end = (page + 1) * kQuantaPerBitmapPage;
  if (noRoomFor_[page] <= std::min(quanta - scan.run, kQuantaPerBitmapPage)) {
    scan = {end};
    return std::nullopt;
  }

  bool wholePage = scan.at % kQuantaPerBitmapPage == 0;
  dbReadPin bitmap = pool_.pinForReading(bitmapPosition(page));
  auto find = isPageRequest(size) ? findPages : findQuanta;
  if (find(&bitmap.as<uint8_t>(), scan, std::min(end, kMaxStoreSize / kQuantumSize), quanta)) {
    return dbRange{(scan.at - scan.run) * kQuantumSize, size};
  }
  scan.at = end;
  if (wholePage && scan.run == 0) {
    noRoomFor_[page] = std::min({noRoomFor_[page], quanta, kQuantaPerBitmapPage});
  }
  return std::nullopt;
}

// These two stop at `end`, or with true where the room found starts at scan.at - scan.run.
bool dbSpaceAllocator::findQuanta(const uint8_t* bitmap, Scan& scan, uint32_t end,
                                  uint32_t quanta) {
  while (scan.at < end) {
    uint8_t byte = bitmap[scan.at % kQuantaPerBitmapPage / 8];
    if (scan.run + std::countr_zero(byte) >= quanta) return true;
    if (kLongestRun[byte].length >= quanta) {
      scan = {scan.at + kLongestRun[byte].start};
      return true;
    }
    scan = {scan.at + 8, byte == 0 ? scan.run + 8 : std::countl_zero(byte)};
  }
  return false;
}

bool dbSpaceAllocator::findPages(const uint8_t* bitmap, Scan& scan, uint32_t end, uint32_t quanta) {
  static constexpr std::array<uint8_t, kQuantaPerPage / 8> kFreePage{};
  while (scan.at < end && scan.run < quanta) {
    const uint8_t* bits = bitmap + scan.at % kQuantaPerBitmapPage / 8;
    bool isFree = std::memcmp(bits, kFreePage.data(), kFreePage.size()) == 0;
    scan = {scan.at + kQuantaPerPage, isFree ? scan.run + kQuantaPerPage : 0};
  }
  return scan.run >= quanta;
}

const dbRange* dbSpaceAllocator::reservedOverlap(dbRange range) const {
  auto found = std::find_if(reserved_.begin(), reserved_.end(),
                            [&](dbRange other) { return other.overlaps(range); });
  return found == reserved_.end() ? nullptr : &*found;
}

// The request takes the free quanta at the end of the bitmap and goes on past it; the new bitmap
// pages come right behind. Those quanta are never reserved ones: while any are, only single pages
// are asked for, and then freeAtEnd is 0.
dbRange dbSpaceAllocator::grow(uint32_t size, uint32_t freeAtEnd) {
  uint64_t count = bitmapPagesFor(std::max(extensionQuantum_, size));
  if (bitmapPages() + count > kMaxBitmapPages) count = bitmapPagesFor(size);
  if (bitmapPages() + count > kMaxBitmapPages) errors_.outOfSpace();

  offs_t position = bitmapPages() * kBitmapPageSpan - freeAtEnd * kQuantumSize;
  uint64_t pagesAt = roundUp(uint64_t{position} + size, kPageSize);
  if (pagesAt + count * kPageSize > kMaxStoreSize) errors_.outOfSpace();

  addBitmapPages({static_cast<offs_t>(pagesAt), static_cast<uint32_t>(count * kPageSize)});
  return {position, size};
}

void dbSpaceAllocator::addBitmapPages(dbRange pages) {
  working_.size = pages.end();
  for (offs_t position = pages.position; position < pages.end(); position += kPageSize) {
    pool_.pinZeroed(position);
    index_.set(working_.bitmapEnd++, {position | dbIndexEntry::kPage | dbIndexEntry::kModified});
  }
  setBits(pages, true);
}

}  // namespace orlax
