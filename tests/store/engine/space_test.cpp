// Where space is given out, how the store grows, and what the statistics say of it.

#include "store/engine/memory_statistics.h"
#include "store/support/out_stream.h"
#include "tests/store/engine/memory_disk.h"
#include "tests/store/engine/space_audit.h"
#include "tests/store/engine/test_store.h"

namespace orlax::test {
namespace {

constexpr offs_t kNewStoreSize = 49152;
constexpr uint32_t kMiB = 1048576;

class Space : public testing::Test {
 protected:
  Space() { db.open(disk.file()); }

  void startAnew() {
    db.close();
    disk.cached.clear();
    ASSERT_TRUE(db.open(disk.file()));
  }

  MemoryDisk disk;
  TestStore db;
};

TEST_F(Space, RecordsArePackedAndPagesAreAligned) {
  EXPECT_EQ(db.positionOf(db.addSized(32)), kNewStoreSize);
  EXPECT_EQ(db.positionOf(db.addSized(9)), kNewStoreSize + 32);
  // The page between holds the transaction's copy of the bitmap.
  EXPECT_EQ(db.positionOf(db.allocatePage()), kNewStoreSize + 2 * kPageSize);
  EXPECT_EQ(db.positionOf(db.addSized(33)), kNewStoreSize + 64);
  EXPECT_EQ(db.positionOf(db.addSized(8)), kNewStoreSize + 128);
}

TEST_F(Space, NewSpaceIsReusedAtOnceAndCommittedSpaceAfterTheCommit) {
  oid_t id = db.addSized(64);
  db.addSized(32);
  db.change(id, std::string(30, 's'));
  EXPECT_EQ(db.positionOf(id), kNewStoreSize);
  db.change(id, std::string(60, 'l'));
  EXPECT_NE(db.positionOf(id), kNewStoreSize);
  id = db.addSized(64);
  EXPECT_EQ(db.positionOf(id), kNewStoreSize);
  db.commit();

  db.change(id, "moves");
  offs_t moved = db.positionOf(id);
  EXPECT_NE(moved, kNewStoreSize);
  db.change(id, "stays");
  EXPECT_EQ(db.positionOf(id), moved);
  db.freeObject(id);
  EXPECT_NE(db.positionOf(db.addSized(64)), kNewStoreSize);
  db.commit();
  EXPECT_EQ(db.positionOf(db.addSized(64)), kNewStoreSize);
}

TEST_F(Space, GrowthPutsAQuantumOfBitmapPagesBehindTheRequest) {
  db.settings.quantum = 4 * kMiB;
  startAnew();
  EXPECT_EQ(db.positionOf(db.addSized(kMiB + 32)), kNewStoreSize);
  EXPECT_EQ(db.workingRoot().bitmapEnd, kFirstBitmapId + 1 + 5);
  EXPECT_EQ(db.positionOf(kFirstBitmapId + 1), kNewStoreSize + kMiB + kPageSize);
  EXPECT_EQ(db.positionOf(db.addSized(32)), kNewStoreSize + kMiB + 32);
  db.commit();
  auditSpace(db);
}

// A request larger than the quantum gets just the bitmap pages that cover it and themselves. Where
// the part past the old bitmap ends in the last 4096 bytes below a multiple of what a bitmap page
// adds, the new pages end exactly where what they cover ends. The first bitmap page is filled
// first, but for `tail` bytes.
TEST_F(Space, GrowthForALargeRequestLeavesTheNewBitmapPagesCovered) {
  constexpr uint32_t kAddedByAPage = kMiB - kPageSize;
  int filledToTheEnd = 0;
  for (uint32_t tail : {0U, 2048U}) {
    for (uint32_t pages : {1U, 3U}) {
      for (int32_t below : {4128, 4096, 4064, 2048, 2016, 32, 0, -32}) {
        auto size = static_cast<uint32_t>(int64_t{pages} * kAddedByAPage - below);
        SCOPED_TRACE(testing::Message() << "tail " << tail << ", size " << size);
        startAnew();
        // Pages, the transaction's copy of the bitmap behind them, and a record of what the tail
        // leaves of the last page.
        db.addSized(kMiB - kNewStoreSize - 2 * kPageSize);
        db.addSized(kPageSize - tail);
        ASSERT_EQ(db.workingRoot().size, kMiB - tail);

        oid_t id = 0;
        ASSERT_EQ(thrownBy([&] { id = db.addSized(size); }), "");
        // Whole pages cannot use a tail shorter than a page.
        EXPECT_EQ(db.positionOf(id), size % kPageSize == 0 ? kMiB : kMiB - tail);
        const dbRootRecord root = db.workingRoot();
        EXPECT_EQ(root.bitmapEnd - kFirstBitmapId, 1 + divideUp(size, kAddedByAPage));
        offs_t lastEnd = db.positionOf(root.bitmapEnd - 1) + kPageSize;
        offs_t covered = (root.bitmapEnd - kFirstBitmapId) * kMiB;
        EXPECT_LE(lastEnd, covered);
        filledToTheEnd += lastEnd == covered;

        db.commit();
        auditSpace(db);
        db.close();
        ASSERT_TRUE(db.open(disk.file()));
        EXPECT_EQ(db.getObject(id).bytes().size(), size);
        db.addSized(32);
        db.commit();
        EXPECT_EQ(db.takeReports(), "");
      }
    }
  }
  EXPECT_GT(filledToTheEnd, 0);
}

TEST_F(Space, LoadsThatAreRolledBackDoNotEatTheStore) {
  db.settings.quantum = 4 * kMiB;
  startAnew();
  db.addSized(kMiB);
  db.commit();
  std::optional<offs_t> firstSize;
  for (int load = 0; load < 3; ++load) {
    db.addSized(3 * kMiB + 8);
    for (int i = 0; i < 1000; ++i) db.updatePage(db.allocatePage()).as<uint64_t>() = UINT64_MAX;
    EXPECT_EQ(db.workingRoot().size, firstSize.value_or(db.workingRoot().size));
    firstSize = db.workingRoot().size;
    db.rollback();
  }
  // The new bitmap pages of this one lie where the loads left other pages.
  db.addSized(6 * kMiB);
  db.commit();
  auditSpace(db);
}

TEST_F(Space, RandomWorkLosesNothingAndLeaksNothing) {
  std::mt19937 random(1);
  auto someText = [&] {
    const uint32_t limits[] = {24, 250, 250, 9000, 9000, 200'000};
    size_t size = random() % limits[random() % std::size(limits)];
    if (random() % 8 == 0) size = roundUp(size + 1, kPageSize) - sizeof(dbRecordHeader);
    return std::string(size, static_cast<char>(random()));
  };
  using Objects = std::vector<std::pair<oid_t, std::string>>;
  Objects objects;
  Objects committed;
  for (int round = 0; round < 50 && !HasFailure(); ++round) {
    for (int step = 0; step < 60; ++step) {
      if (objects.size() <= random() % 400) {
        std::string text = someText();
        objects.emplace_back(db.add(text), text);
        continue;
      }
      std::swap(objects[random() % objects.size()], objects.back());
      auto& [id, text] = objects.back();
      if (random() % 2) {
        db.change(id, text = someText());
      } else {
        db.freeObject(id);
        objects.pop_back();
      }
    }
    bool keep = random() % 4 != 0;
    keep ? db.commit() : db.rollback();
    keep ? committed = objects : objects = committed;
    for (const auto& [id, text] : objects) ASSERT_TRUE(db.text(id) == text) << "round " << round;
    EXPECT_EQ(auditSpace(db), objects.size());
  }
  EXPECT_LT(db.workingRoot().size, 3 * computeMemoryStatistics(db).used);
}

// The two index areas take all but the last few MiB, and cost nothing while they are unused.
TEST_F(Space, AStoreThatReaches4GiBRollsBackAndStaysUsable) {
  db.settings.initIndex = 534'300'000;
  db.settings.quantum = 512 * kMiB;
  startAnew();
  oid_t kept = db.add("kept");
  db.commit();

  for (size_t size : {kPageSize, 1000U}) {
    offs_t end = 0;
    EXPECT_EQ(thrownBy([&] {
                for (;; end = db.workingRoot().size)
                  ASSERT_GT(db.positionOf(db.addSized(size)), 4e9);
              }),
              "5: Out of memory");
    EXPECT_EQ(db.takeReports(), "5: Out of memory");
    EXPECT_GT(end, kMaxStoreSize - 1000);
    EXPECT_FALSE(db.isModified());
  }
  EXPECT_EQ(thrownBy([&] { db.addSized(8 * kMiB); }), "5: Out of memory");

  oid_t added = db.addSized(2 * kMiB);
  db.close();
  ASSERT_TRUE(db.open(disk.file()));
  EXPECT_EQ(db.text(kept), "kept");
  EXPECT_EQ(db.getObject(added).bytes().size(), 2 * kMiB);
}

TEST_F(Space, StatisticsCountTheHoles) {
  auto printed = [&] {
    COutStream sink;
    printMemoryStatistics(db, sink);
    return std::string(sink.view());
  };
  EXPECT_EQ(printed(), "USED:   48.00 K\nFREE:   976.00 K\nHOLES:\n1  block = 512.00 K\n\n\n");

  oid_t between[] = {db.addSized(32), db.addSized(32), db.addSized(32), db.addSized(32)};
  db.freeObject(between[0]);
  db.freeObject(between[2]);
  EXPECT_EQ(printed(),
            "USED:   52.06 K\nFREE:   971.94 K\nHOLES:\n"
            "2  block = 32\n1  block = 2.00 K\n1  block = 512.00 K\n\n\n");
}

TEST(Statistics, SizesChangeTheirUnitAboveItsLimit) {
  EXPECT_EQ(formatByteSize(1024), "1024");
  EXPECT_EQ(formatByteSize(1025), "1.00 K");
  EXPECT_EQ(formatByteSize(1048576), "1024.00 K");
  EXPECT_EQ(formatByteSize(1048577), "1.00 M");
  EXPECT_EQ(formatByteSize(UINT32_MAX), "4096.00 M");
}

}  // namespace
}  // namespace orlax::test
