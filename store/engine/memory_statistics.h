// How the store's space is used, from one walk over the allocation bitmap.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/engine/database.h"

namespace orlax {

class COutStream;

struct dbMemoryStatistics {
  uint32_t used = 0;
  uint32_t free = 0;                 // with all that the bitmap covers past the end of the file
  std::array<uint32_t, 32> holes{};  // counted by holeSizeClass
};

dbMemoryStatistics computeMemoryStatistics(dbDatabase& store);
void printMemoryStatistics(dbDatabase& store, COutStream& sink);

// "512", "1.50 K" or "3.00 M".
std::string formatByteSize(uint32_t bytes);

// The k with 2^k <= size < 2^(k+1), but at least 4.
int holeSizeClass(uint32_t size);

}  // namespace orlax
