/*
 * Walks the allocation bitmap page by page, adding up used and free bytes and sorting the holes by
 * size. One tally lives through the whole walk, since a hole may run on from one word or page into
 * the next. The totals are complete only after finish closes the last hole.
 */
#include "store/engine/memory_statistics.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "store/support/out_stream.h"

namespace orlax {
namespace {

std::string withTwoDecimals(double value) {
  char text[16];
  return {text, std::to_chars(text, std::end(text), value, std::chars_format::fixed, 2).ptr};
}

class BitmapTally {
 public:
  void add(uint64_t bits) {
    if (bits == 0) {
      hole_ += 64 * kQuantumSize;
      return;
    }
    totals_.used += std::popcount(bits) * kQuantumSize;
    if (~bits == 0) return endHole();
    // The lowest bit stands for the first quantum. For a word of 5, bit 1 is a hole of 32 bytes,
    // and bits 3 to 63 open one of 1952 bytes that the next word may extend.
    for (int bit = 0; bit < 64; ++bit) {
      if (bits >> bit & 1) {
        endHole();
      } else {
        hole_ += kQuantumSize;
      }
    }
  }

  dbMemoryStatistics finish() {
    endHole();
    return totals_;
  }

 private:
  void endHole() {
    if (hole_ == 0) return;
    ++totals_.holes[holeSizeClass(hole_)];
    totals_.free += std::exchange(hole_, 0);
  }

  dbMemoryStatistics totals_;
  uint32_t hole_ = 0;
};

}  // namespace

// A size of 96 has a bit width of 7 and falls in class 6. The floor of 16 also keeps a size of 0
// from giving -1.
int holeSizeClass(uint32_t size) { return std::bit_width(std::max(size, 16U)) - 1; }

std::string formatByteSize(uint32_t bytes) {
  // Exactly 1048576 is not above the limit, so it prints as "1024.00 K".
  if (bytes > 1048576) return withTwoDecimals(bytes / 1048576.0) + " M";
  if (bytes > 1024) return withTwoDecimals(bytes / 1024.0) + " K";
  return std::to_string(bytes);
}

dbMemoryStatistics computeMemoryStatistics(dbDatabase& store) {
  BitmapTally tally;
  for (oid_t id = kFirstBitmapId; id < store.workingRoot().bitmapEnd; ++id) {
    dbReadPin page = store.readPage(id);
    for (uint64_t bits : page.as<std::array<uint64_t, kPageSize / 8>>()) tally.add(bits);
  }
  return tally.finish();
}

void printMemoryStatistics(dbDatabase& store, COutStream& sink) {
  dbMemoryStatistics statistics = computeMemoryStatistics(store);
  (sink << "USED:   " << formatByteSize(statistics.used)).endLine();
  (sink << "FREE:   " << formatByteSize(statistics.free)).endLine();
  (sink << "HOLES:").endLine();
  for (size_t k = 0; k < statistics.holes.size(); ++k) {
    if (statistics.holes[k] == 0) continue;
    (sink << statistics.holes[k] << "  block = " << formatByteSize(1U << k)).endLine();
  }
  sink.endLine();
  sink.endLine();
}

}  // namespace orlax
