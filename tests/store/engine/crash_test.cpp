// Every write and flush of a workload fails in turn while the work goes on, and the power is lost
// at the flushes that follow. What survives must be the last acknowledged commit or the one that
// was tried after it.

#include <set>

#include "store/engine/btree_iterator.h"
#include "tests/store/engine/memory_disk.h"
#include "tests/store/engine/space_audit.h"
#include "tests/store/engine/test_store.h"

namespace orlax::test {
namespace {

using Call = MemoryDisk::Call;
using Contents = std::map<std::string, std::string>;

// The root object is a tree from keys to records.
void put(TestStore& db, const std::string& key, const std::string& text) {
  dbRef<dbBtree> tree{db.rootObject()};
  // A known key keeps its id and its tree entry, and only the record changes. A second insert
  // would be refused by the unique tree and leave the added record without an entry.
  if (std::optional<oid_t> id = dbBtree::find(db, tree, key)) return db.change(*id, text);
  dbBtree::insert(db, tree, key, db.add(text));
}

// Record and tree entry go in the same transaction, so a commit holds both or neither.
void erase(TestStore& db, const std::string& key) {
  dbRef<dbBtree> tree{db.rootObject()};
  if (std::optional<oid_t> id = dbBtree::find(db, tree, key)) {
    db.freeObject(*id);
    dbBtree::remove(db, tree, key);
  }
}

Contents contentsOf(TestStore& db) {
  Contents contents;
  for (dbBtreeIterator item(db, {db.rootObject()}); item.valid(); item.next()) {
    contents.emplace(item.key(), db.text(item.id()));
  }
  return contents;
}

// A clean store that is about to run out of both ids and space.
const MemoryDisk::Image& nearlyFullStore() {
  // Built once and shared. Image copies point to the same const pages, and a write puts a new page
  // in place of the old one, so one run cannot alter the image for the next.
  static const MemoryDisk::Image image = [] {
    MemoryDisk disk;
    TestStore db;
    db.open(disk.file());
    db.setRootObject(dbBtree::create(db, true).oid);
    // A bitmap page has 32768 bits for 32 bytes each and so covers 1048576 bytes. This object
    // takes most of that, and the loop below leaves at most 25 ids.
    db.setTableList(db.addSized(800'000));
    while (db.workingRoot().indexUsed + 25 < db.workingRoot().indexSize) db.addSized(8);
    db.close();
    return disk.cached;
  }();
  return image;
}

class Workload {
 public:
  // The writes and flushes from number `firstFailure` on fail, `failures` of them.
  Workload(int firstFailure, int failures) {
    // Makes a run repeatable, while runs with different failures tear pages differently.
    disk_.random.seed(firstFailure);
    disk_.fails = [=, this](Call call, offs_t, uint32_t) {
      if (call == Call::kRead) return false;
      // Just before a flush the most is unflushed, so that stands for every earlier moment too.
      bool isNearFailure = calls > firstFailure && flushesSinceFailure_ < failures + 4;
      if (call == Call::kFlush && isNearFailure) ++flushesSinceFailure_;
      // The disk asks before it flushes, so the writes in question can still be lost here. Without
      // planned failures each flush is tried with 30 power losses.
      if (call == Call::kFlush && (isNearFailure || failures == 0)) losePower(failures ? 1 : 30);
      int number = calls++;
      return number >= firstFailure && number < firstFailure + failures;
    };
  }

  void work() {
    // There is no store to close yet.
    reopen(false);
    // A failed ASSERT in a helper leaves that helper alone, so the loop has to look for failures
    // itself.
    for (int round = 0; round < 8 && !testing::Test::HasFailure(); ++round) {
      transact(round);
      ASSERT_FALSE(db_->isModified());
      // This holds after a failed commit and after the rollback of round 4 too: memory must be
      // back at the last acknowledged state.
      ASSERT_TRUE(contentsOf(*db_) == acknowledged_) << "in memory after round " << round;
      if (round == 3 || round == 5) reopen(round == 3);
    }
    root = db_->workingRoot();
    auditSpace(*db_);
    reopen(true);
    losePower(1);
  }

  int calls = 0;
  dbRootRecord root{};
  std::set<std::string> errors;

 private:
  void transact(int round) {
    // Seeded by the round alone, so the steps are the same whatever fails.
    std::mt19937 random(round);
    Contents next = acknowledged_;
    note(thrownBy([&] {
      // The long round 1 is there to use up the few ids that the image has left.
      for (int step = 0; step < (round == 1 ? 45 : 12); ++step) {
        // With its item such a key takes 308 bytes, so a leaf holds at most 13, and the 50
        // possible keys spread over several pages. So few keys also make changes and removals of
        // existing ones common.
        std::string key(300, static_cast<char>(random() % 50));
        if (random() % 5 == 0) {
          erase(*db_, key);
          next.erase(key);
        } else {
          next[key] = std::string(random() % 2 ? random() % 200 : random() % 25000, 'a' + round);
          put(*db_, key, next[key]);
        }
      }
      if (round == 4) return db_->rollback();
      // Must be set before the commit, because power is lost during it and a survivor may already
      // hold the new state. If commit throws, acknowledged_ stays behind and both states remain
      // acceptable.
      tried_ = next;
      db_->commit();
      acknowledged_ = next;
    }));
  }

  // Without the close, this is the death of the process: what it wrote is not yet durable.
  void reopen(bool close) {
    if (close) note(thrownBy([&] { db_->close(); }));
    db_ = std::make_unique<TestStore>();
    ASSERT_TRUE(db_->open(disk_.file()));
    Contents found = contentsOf(*db_);
    ASSERT_TRUE(found == acknowledged_ || found == tried_);
    // A commit that reported an error may turn out to be complete. The former state stays allowed
    // as tried_, since a power loss can still bring it back.
    if (found != acknowledged_) std::swap(acknowledged_, tried_);
  }

  void losePower(int times) {
    for (int i = 0; i < times; ++i) {
      // A disk of its own with no planned failures, so the hook that leads here is not entered
      // again.
      MemoryDisk survivor(disk_.afterPowerLoss());
      TestStore db;
      ASSERT_TRUE(db.open(survivor.file())) << db.takeReports();
      Contents found = contentsOf(db);
      ASSERT_TRUE(found == acknowledged_ || found == tried_) << "power lost at call " << calls;

      // A commit brings the other index area into use.
      db.setRootObject(db.rootObject());
      db.close();
      ASSERT_TRUE(db.open(survivor.file()));
      ASSERT_TRUE(contentsOf(db) == found) << "power lost at call " << calls;
      // With 30 losses this audits three survivors, with a single loss none.
      if (i % 10 == 9) auditSpace(db);
    }
  }

  void note(const std::string& error) {
    if (!error.empty()) errors.insert(error);
  }

  // Declared before db_ and so destroyed after it, because the store's file refers to this disk.
  MemoryDisk disk_{nearlyFullStore()};
  std::unique_ptr<TestStore> db_;
  Contents acknowledged_;
  Contents tried_;
  int flushesSinceFailure_ = 0;
};

TEST(Crash, PowerLossAtAnyMomentLeavesACommit) {
  Workload run(0, 0);
  run.work();
  EXPECT_THAT(run.errors, testing::IsEmpty());
  // Both are above the values of a new store, which shows that the index and the bitmap grew
  // during the run.
  EXPECT_GT(run.root.indexSize, 5120);
  EXPECT_GT(run.root.bitmapEnd, kFirstBitmapId + 1);
}

class FailuresInARow : public testing::TestWithParam<int> {};

TEST_P(FailuresInARow, LeaveACommitAndLaterWorkIsSafe) {
  std::set<std::string> errors;
  // Moves the first failure on by one call per run. If a run makes no more than first calls, its
  // failure was not reached and no later position is left to try.
  for (int first = 0; !HasFailure(); ++first) {
    SCOPED_TRACE("failing from call " + std::to_string(first));
    Workload run(first, GetParam());
    run.work();
    errors.merge(run.errors);
    if (run.calls <= first) break;
  }
  EXPECT_THAT(errors, testing::UnorderedElementsAre(
                          "3: Failed to write page", "3: Failed to flush pages pool",
                          "3: Failed to write header", "3: Failed to write header to the file",
                          "3: Failed to write header to the disk",
                          "3: Failed to flush changes to the disk"));
}

INSTANTIATE_TEST_SUITE_P(Crash, FailuresInARow, testing::Values(1, 2, 3));

TEST(Crash, ACreationThatIsCutShortIsDoneAgain) {
  std::vector<std::string> reports;
  for (int failing = 0; reports.empty() || !reports.back().empty(); ++failing) {
    MemoryDisk disk;
    // The counter passes zero once and goes on below it, so a single call fails, reads included:
    // with failing = 2 it is the third.
    disk.fails = [calls = failing](auto...) mutable { return calls-- == 0; };
    TestStore db;
    bool opened = db.open(disk.file());
    reports.push_back(db.takeReports());
    ASSERT_EQ(opened, reports.back().empty());
    for (int i = 0; i < 20; ++i) {
      // The first survivor stands for the death of the process alone, which keeps unflushed
      // writes.
      MemoryDisk survivor(i == 0 ? disk.cached : disk.afterPowerLoss());
      TestStore again;
      ASSERT_TRUE(again.open(survivor.file())) << again.takeReports();
      EXPECT_EQ(auditSpace(again), 0);
    }
  }
  // Joins equal neighbours, such as the reports of several writes in the same step. The plain
  // write error stays twice because the index error lies between.
  reports.erase(std::unique(reports.begin(), reports.end()), reports.end());
  EXPECT_THAT(reports, testing::ElementsAre(
                           "2: Failed to read file header", "2: Failed to write to the file",
                           "2: Failed to write index to the file", "2: Failed to write to the file",
                           "2: Failed to complete file initialization", ""));
}

TEST(Crash, AFullDiskStillAllowsReadsAndCommitsThatFit) {
  MemoryDisk disk(nearlyFullStore());
  disk.fails = [](Call call, offs_t position, uint32_t length) {
    // The disk cannot grow past what the first bitmap page covers; writes below that still
    // succeed.
    return call == Call::kWrite && position + length > kBitmapPageSpan;
  };
  TestStore db;
  ASSERT_TRUE(db.open(disk.file()));
  EXPECT_EQ(thrownBy([&] { db.addSized(2 * kBitmapPageSpan); }), "3: Failed to write page");
  EXPECT_EQ(db.getObject(db.tableList()).bytes().size(), 800'000);
  put(db, "key", "fits");
  db.commit();
  auditSpace(db);
}

}  // namespace
}  // namespace orlax::test
