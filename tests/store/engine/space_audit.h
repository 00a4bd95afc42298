#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "store/engine/database.h"

namespace orlax::test {

// Checks, between transactions, that the bitmap marks exactly the space of the header, the two
// indexes and the objects, that none of these overlap, and that every unused id can be given out
// again. Returns the number of objects other than bitmap pages.
inline size_t auditSpace(dbDatabase& db) {
  const dbRootRecord root = db.workingRoot();
  std::vector<bool> owned(size_t{root.bitmapEnd - kFirstBitmapId} * kQuantaPerBitmapPage);
  size_t usedTwice = 0;
  const auto own = [&](offs_t position, uint32_t size) {
    for (size_t i = 0; i < divideUp(size, kQuantumSize); ++i) {
      auto bit = owned.at(position / kQuantumSize + i);
      usedTwice += bit;
      bit = true;
    }
  };
  own(0, kPageSize);
  own(root.index, root.indexSize * sizeof(dbIndexEntry));
  own(root.shadowIndex, root.shadowIndexSize * sizeof(dbIndexEntry));

  size_t objects = 0;
  for (oid_t id = kFirstBitmapId; id < root.indexUsed; ++id) {
    const dbIndexEntry entry = db.getPos(id);
    if (entry.isFree()) continue;
    own(entry.position(), entry.isPage() ? kPageSize : db.getObject(id).bytes().size());
    objects += id >= kFirstObjectId;
  }

  size_t leaked = 0;
  size_t unmarked = 0;
  for (oid_t id = kFirstBitmapId; id < root.bitmapEnd; ++id) {
    const dbReadPin bitmap = db.readPage(id);
    for (size_t i = 0; i < kQuantaPerBitmapPage; ++i) {
      const bool marked = std::to_integer<int>(bitmap.data()[i / 8]) >> i % 8 & 1;
      const bool inUse = owned[size_t{id - kFirstBitmapId} * kQuantaPerBitmapPage + i];
      leaked += marked && !inUse;
      unmarked += inUse && !marked;
    }
  }
  EXPECT_EQ(usedTwice, 0);
  EXPECT_EQ(leaked, 0);
  EXPECT_EQ(unmarked, 0);

  size_t freeIds = 0;
  for (oid_t id = root.freeList; id && freeIds < root.indexUsed; id = db.getPos(id).nextFree()) {
    ++freeIds;
  }
  EXPECT_EQ(objects + freeIds, root.indexUsed - kFirstObjectId);
  return objects;
}

}  // namespace orlax::test
