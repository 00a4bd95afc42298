/*
 * Lays out and writes an empty store: the header page, two equal object indexes, then the
 * allocation bitmap. The root is computed first, without touching the file, and the writing steps
 * all take their positions from it.
 */
#include "store/engine/new_store.h"

#include <algorithm>
#include <cstring>

#include "store/engine/error.h"

namespace orlax {
namespace {

uint32_t bitmapBytes(const dbRootRecord& root) {
  return (root.bitmapEnd - kFirstBitmapId) * kPageSize;
}

bool writeBitmap(dbFile& file, const dbRootRecord& root) {
  VirtualMemory bitmap(bitmapBytes(root));
  // One bitmap byte stands for 256 bytes of store, so a page takes 16 whole bytes and no byte is
  // partly set. For a store of 49152 bytes, 192 bytes are filled.
  std::memset(bitmap.data(), 0xFF, root.size / kQuantumSize / 8);
  return file.write(root.size - bitmapBytes(root), bitmap.data(), bitmapBytes(root)) == kFileOk;
}

bool writeIndexes(dbFile& file, const dbRootRecord& root) {
  constexpr uint32_t kBytes = roundUp(kFirstObjectId * sizeof(dbIndexEntry), kPageSize);
  VirtualMemory image(kBytes);
  auto* entries = reinterpret_cast<dbIndexEntry*>(image.data());
  entries[0] = dbIndexEntry::freeBefore(0);
  offs_t position = root.size - bitmapBytes(root);
  for (oid_t id = kFirstBitmapId; id < root.bitmapEnd; ++id, position += kPageSize) {
    // Positions are page-aligned, which leaves the low bits free for the kind.
    entries[id] = {position | dbIndexEntry::kPage};
  }
  std::fill(entries + root.bitmapEnd, entries + kFirstObjectId, dbIndexEntry::freeBefore(0));
  return file.write(root.shadowIndex, entries, kBytes) == kFileOk &&
         file.write(root.index, entries, kBytes) == kFileOk;
}

}  // namespace

dbRootRecord newStoreRoot(uint32_t initIndex) {
  // Small requests are raised to 4100 entries and rounded to 5120. Each index then takes 20480
  // bytes, the indexes end at 45056, and one bitmap page brings the size to 49152.
  uint64_t entries = roundUp(std::max(initIndex, kFirstObjectId), kEntriesPerPage);
  uint64_t indexBytes = entries * sizeof(dbIndexEntry);
  uint64_t indexesEnd = kPageSize + 2 * indexBytes;
  uint64_t bitmapPages = bitmapPagesFor(indexesEnd);
  uint64_t size = indexesEnd + bitmapPages * kPageSize;
  // The sums are in 64 bits, so an excessive index is caught here, before the values are narrowed.
  if (size > kMaxStoreSize) {
    throw dbOpenFailure{"Failed to open database file", "The initial index does not fit in 4 GiB"};
  }
  dbRootRecord root{};
  root.size = size;
  root.index = kPageSize;
  root.shadowIndex = kPageSize + indexBytes;
  root.indexSize = root.shadowIndexSize = entries;
  root.indexUsed = kFirstObjectId;
  root.bitmapEnd = kFirstBitmapId + bitmapPages;
  return root;
}

void writeNewStore(dbFile& file, dbHeaderPage& header, const dbRootRecord& root) {
  if (!writeBitmap(file, root)) throw dbOpenFailure{"Failed to write to the file"};
  if (!writeIndexes(file, root)) throw dbOpenFailure{"Failed to write index to the file"};
  // The header follows the contents and says "uninitialised" until the final step, so a store left
  // unfinished after this point is not mistaken for a complete one.
  if (!header.writeUninitialized(root)) throw dbOpenFailure{"Failed to write to the file"};
  if (!header.markInitialized()) throw dbOpenFailure{"Failed to complete file initialization"};
}

}  // namespace orlax
