// The layouts and limits of the store file; docs/file-format.md describes them in words.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "store/engine/db_ref.h"

namespace orlax {

static_assert(std::endian::native == std::endian::little, "stored structs are used in place");

// A byte position in the store.
using offs_t = uint32_t;

inline constexpr uint32_t kPageSize = 4096;
inline constexpr uint32_t kMaxPages = 1 << 20;

// The last page of the 4 GiB is never used, so that the end of every range is an offs_t too.
inline constexpr offs_t kMaxStoreSize = (kMaxPages - 1) * kPageSize;

// Space is given out in quanta, each of which has one bit in the allocation bitmap.
inline constexpr uint32_t kQuantumSize = 32;
inline constexpr uint32_t kQuantaPerBitmapPage = kPageSize * 8;
inline constexpr uint32_t kBitmapPageSpan = kQuantaPerBitmapPage * kQuantumSize;

inline constexpr oid_t kFirstBitmapId = 4;
inline constexpr uint32_t kMaxBitmapPages = 4096;
inline constexpr oid_t kFirstObjectId = kFirstBitmapId + kMaxBitmapPages;

constexpr uint64_t divideUp(uint64_t value, uint64_t unit) { return (value + unit - 1) / unit; }
constexpr uint64_t roundUp(uint64_t value, uint64_t unit) { return divideUp(value, unit) * unit; }

// How many bitmap pages it takes to cover `bytes` and themselves.
constexpr uint64_t bitmapPagesFor(uint64_t bytes) {
  return divideUp(bytes, kBitmapPageSpan - kPageSize);
}

// Where the object of one id is, or the link to the next free id.
struct dbIndexEntry {
  static constexpr uint32_t kPage = 1;
  static constexpr uint32_t kModified = 2;  // placed by the open transaction
  static constexpr uint32_t kFree = 4;

  static constexpr dbIndexEntry freeBefore(oid_t next) { return {next * 8 | kFree}; }

  offs_t position() const { return bits & ~7U; }
  oid_t nextFree() const { return bits / 8; }
  bool isModified() const { return bits & kModified; }
  bool isFree() const { return bits & kFree; }

  // These two also check the alignment that the kind demands.
  bool isPage() const { return (bits % kPageSize & ~kModified) == kPage; }
  bool isRecord() const { return (bits % kQuantumSize & ~kModified) == 0; }

  uint32_t bits;
};
static_assert(sizeof(dbIndexEntry) == 4);

inline constexpr uint32_t kEntriesPerPage = kPageSize / sizeof(dbIndexEntry);

// The start of every object that is not a page.
struct dbRecordHeader {
  oid_t table;
  uint32_t size;  // in bytes, this header included
};
static_assert(sizeof(dbRecordHeader) == 8);

// One complete state of the store.
struct dbRootRecord {
  offs_t size;  // the first position past everything allocated
  offs_t index;
  offs_t shadowIndex;
  uint32_t indexSize;  // in entries
  uint32_t shadowIndexSize;
  oid_t indexUsed;
  oid_t freeList;
  oid_t bitmapEnd;
  oid_t rootObject;
  oid_t tableList;
};
static_assert(sizeof(dbRootRecord) == 40);

// The start of page 0.
struct dbHeader {
  uint32_t curr;   // which root is the committed one
  uint32_t dirty;  // 1 unless the two object indexes are known to be equal
  uint32_t initialized;
  std::array<dbRootRecord, 2> root;
};
static_assert(sizeof(dbHeader) == 92 && offsetof(dbHeader, root) == 12);

}  // namespace orlax
