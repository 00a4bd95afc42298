// Opening, closing and transactions.

#include <filesystem>

#include "tests/harness/scratch_directory.h"
#include "tests/store/engine/memory_disk.h"
#include "tests/store/engine/space_audit.h"
#include "tests/store/engine/test_store.h"

namespace orlax::test {
namespace {

using Call = MemoryDisk::Call;

void putWords(std::string& bytes, size_t position, std::initializer_list<uint32_t> words) {
  // Words are copied in the machine's byte order, and the string must already be long enough.
  std::memcpy(bytes.data() + position, words.begin(), words.size() * 4);
}

TEST(Database, WritesANewFileByteForByte) {
  // A header page of 4096 bytes, two indexes of 5120 * 4 = 20480 and one bitmap page add up to
  // 49152.
  std::string expected(49152, '\0');
  putWords(expected, 0, {0, 1, 1});
  // The roots differ only in their index positions, which are swapped: the index of one is the
  // shadow of the other.
  putWords(expected, 12, {49152, 4096, 24576, 5120, 5120, 4100, 0, 5, 0, 0});
  putWords(expected, 52, {49152, 24576, 4096, 5120, 5120, 4100, 0, 5, 0, 0});
  for (size_t index : {4096, 24576}) {
    putWords(expected, index, {4, 0, 0, 0, 45056 | 1});
    // Ids from 5 up to the first object id, 4100, are left for more bitmap pages and start out
    // free.
    for (size_t id = 5; id < 4100; ++id) putWords(expected, index + 4 * id, {4});
  }
  // These 192 bytes are 1536 bits for 32 bytes each, 49152 in all: the whole new file is in use.
  expected.replace(45056, 192, 192, '\xFF');

  ScratchDirectory directory;
  TestStore db;
  ASSERT_TRUE(db.open(directory.path("store")));
  EXPECT_TRUE(directory.read("store") == expected);
  db.close();
  // Closing an unchanged store clears the dirty flag and leaves the other bytes alone.
  putWords(expected, 4, {0});
  EXPECT_TRUE(directory.read("store") == expected);
}

TEST(Database, LaysOutTheDefaultIndex) {
  MemoryDisk disk;
  dbDatabase db;
  ASSERT_TRUE(db.open(disk.file()));
  // Two indexes of 8388608 entries take 64 MiB, which 64 bitmap pages of 1 MiB each would just
  // cover. The header page and the bitmap itself come on top, hence the 65th.
  EXPECT_EQ(db.workingRoot().bitmapEnd, 4 + 65);
  EXPECT_EQ(db.workingRoot().size, 4096 + 8 * 8388608 + 65 * 4096);
}

TEST(Database, ACleanFileHasTwoEqualIndexesWithoutModifiedFlags) {
  ScratchDirectory directory;
  TestStore db;
  ASSERT_TRUE(db.open(directory.path("store")));
  oid_t first = db.add("first");
  oid_t second = db.add("second");
  oid_t page = db.allocatePage();
  oid_t record = db.add("record");
  db.commit();
  db.freeObject(first);
  db.freeObject(second);
  // Freed ids form a stack: second went last and links to first, which ends the list. Positions
  // must be asked for before the close.
  uint32_t entries[] = {4, first * 8 | 4, db.positionOf(page) | 1, db.positionOf(record)};
  db.close();

  std::string file = directory.read("store");
  // The frees came after the commit, so close has to commit them and then bring both indexes to
  // the same state.
  EXPECT_TRUE(file.substr(4096, 20480) == file.substr(24576, 20480));
  EXPECT_EQ(file.substr(4096 + 4 * 4100, sizeof entries), recordBytes(entries));
}

TEST(Database, AStoreInUseIsNeitherOpenedNorTruncated) {
  ScratchDirectory directory;
  TestStore owner;
  ASSERT_TRUE(owner.open(directory.path("store")));
  oid_t id = owner.add("kept");
  owner.commit();

  TestStore db;
  // The file must be found to be in use before it is truncated. The text read further down shows
  // that its content survived.
  EXPECT_FALSE(db.open(directory.path("store"), dbFile::kTruncate));
  EXPECT_THAT(db.takeReports(), testing::StartsWith("2: Failed to open database file ("));
  owner.close();

  // Two indexes of this size take 4'280'000'000 bytes, just under 4 GiB (4'294'967'296). The more
  // than 4000 bitmap pages of 4096 bytes that they need push the total over it.
  db.settings.initIndex = 535'000'000;
  EXPECT_FALSE(db.open(directory.path("store"), dbFile::kTruncate));
  EXPECT_THAT(db.takeReports(), testing::MatchesRegex("2: .*4 GiB.*"));

  // Only a new store is laid out by it: an existing one opens whatever it asks for.
  ASSERT_TRUE(db.open(directory.path("store")));
  EXPECT_EQ(db.text(id), "kept");
  db.close();
  EXPECT_FALSE(db.open(directory.path("new store")));
  EXPECT_THAT(db.takeReports(), testing::MatchesRegex("2: .*4 GiB.*"));
  EXPECT_FALSE(std::filesystem::exists(directory.path("new store")));

  // One entry could not even hold the reserved ids, so the new store made below must get more than
  // it asks for.
  db.settings.initIndex = 1;
  ASSERT_TRUE(db.open(directory.path("store")));
  EXPECT_EQ(db.text(id), "kept");
  db.close();
  ASSERT_TRUE(db.open(directory.path("store"), dbFile::kTruncate));
  EXPECT_EQ(auditSpace(db), 0);
}

TEST(Database, AClosedStoreReportsThatItIs) {
  TestStore db;
  // Closing only reports the error, while allocatePage throws it.
  db.close();
  EXPECT_EQ(db.takeReports(), "1: Database not opened");
  EXPECT_EQ(thrownBy([&] { db.allocatePage(); }), "1: Database not opened");
}

class Transaction : public testing::Test {
 protected:
  Transaction() { db.open(disk.file()); }

  // The writes and flushes of `action`: 'h' for the header, 'w' for other writes, '|' for a flush.
  template <class Action>
  std::string callsOf(Action action) {
    std::string calls;
    disk.fails = [&](Call call, offs_t position, uint32_t) {
      if (call != Call::kRead) calls += call == Call::kFlush ? '|' : position == 0 ? 'h' : 'w';
      return false;
    };
    action();
    // The hook refers to the local string and must not outlive it.
    disk.fails = MemoryDisk().fails;
    return calls;
  }

  MemoryDisk disk;
  TestStore db;
};

TEST_F(Transaction, RollbackRestoresObjectsIdsAndRoots) {
  oid_t kept = db.add("kept");
  oid_t freed = db.add("freed");
  oid_t page = db.allocatePage();
  db.updatePage(page).as<int>() = 1;
  db.freeObject(freed);
  db.setRootObject(kept);
  db.commit();
  uint64_t generation = db.generation();

  db.change(kept, std::string(9000, 'c'));
  db.updatePage(page).as<int>() = 2;
  db.setRootObject(page);
  db.setTableList(page);
  // Ids start at 4100, so 7000 more pass 2 * 5120 = 10240 and the index has to double twice.
  for (int i = 0; i < 7000; ++i) db.addSized(200);
  db.freePage(page);
  EXPECT_EQ(db.workingRoot().indexSize, 4 * 5120);
  db.rollback();

  EXPECT_NE(db.generation(), generation);
  EXPECT_EQ(db.text(kept), "kept");
  EXPECT_EQ(db.readPage(page).as<int>(), 1);
  EXPECT_EQ(db.rootObject(), kept);
  EXPECT_EQ(db.tableList(), 0);
  // The free list is restored, so the id freed before the commit comes first. After it comes the
  // one behind the last committed id, as if the 7000 had not been added.
  EXPECT_EQ(db.add("again"), freed);
  EXPECT_EQ(db.add("next"), page + 1);

  // The transaction had put objects where the working index is once more.
  db.close();
  ASSERT_TRUE(db.open(disk.file()));
  // The four are kept, page, again and next.
  EXPECT_EQ(auditSpace(db), 4);
}

TEST_F(Transaction, APinThatOutlivesARollbackChangesNothing) {
  dbWritePin abandoned = db.updatePage(db.allocatePage());
  db.rollback();
  // The rollback gave back the id and space of the first page, so this page may get the very ones
  // that the old pin was for.
  oid_t page = db.allocatePage();
  abandoned.as<int>() = 7;
  abandoned.reset();
  EXPECT_EQ(db.readPage(page).as<int>(), 0);
}

TEST_F(Transaction, ACommitCostsTwoFlushesAndTheFirstChangeOneMore) {
  // Makes the index about 20 pages long, so that the few writes per commit below show that
  // unchanged index pages are left out.
  for (int i = 0; i < 20'000; ++i) db.addSized(8);
  db.close();
  // Without a change, not even the header is written.
  EXPECT_EQ(callsOf([&] {
              db.open(disk.file());
              db.commit();
              db.rollback();
              db.close();
              db.open(disk.file());
            }),
            "");
  // The dirty flag must be durable before changed pages can reach the disk.
  EXPECT_EQ(callsOf([&] { db.add("marks the file dirty"); }), "h|");
  EXPECT_EQ(callsOf([&] { db.rollback(); }), "");

  uint64_t generation = db.generation();
  uint64_t version = db.version();
  for (int i = 0; i < 3; ++i) {
    db.add("small");
    // The changed pages are flushed before the header that makes them current. In the other order,
    // a power loss could leave a header that points to pages not yet saved.
    EXPECT_THAT(callsOf([&] { db.commit(); }), testing::MatchesRegex("hw{1,4}[|]h[|]"));
  }
  EXPECT_EQ(db.generation(), generation);
  EXPECT_NE(db.version(), version);

  // A process that died may have left a header that says "dirty" but is not yet durable.
  TestStore successor;
  // The first store is still open, which stands for a process that died without closing; this disk
  // has no lock to prevent it.
  ASSERT_TRUE(successor.open(disk.file()));
  EXPECT_EQ(callsOf([&] { successor.add("flushes it"); }), "h|");

  // Nothing but the flag may be left to the last write, which no flush follows.
  successor.rollback();
  EXPECT_THAT(callsOf([&] { successor.close(); }), testing::MatchesRegex("hw+[|]h"));
}

}  // namespace
}  // namespace orlax::test
