// A damaged or cut-off file gives errors, never a crash, a hang or a wild read.

#include "store/engine/memory_statistics.h"
#include "tests/harness/scratch_directory.h"
#include "tests/store/engine/memory_disk.h"
#include "tests/store/engine/test_store.h"

namespace orlax::test {
namespace {

class Damage : public testing::Test {
 protected:
  // The commits alternate between the two roots, so the second one leaves root 0 committed.
  // Positions are asked for while the store is open, and sound is copied after the close, when the
  // file is complete.
  Damage() {
    db.open(disk.file());
    db.add("the first commit makes root 1 the committed one");
    db.commit();
    record = db.add("record");
    page = db.allocatePage();
    spanning = db.addSized(3 * kPageSize + 100);
    freed = db.add("freed");
    // Puts this id at the head of the free list, so that a poke into its entry changes what later
    // adds follow.
    db.freeObject(freed);
    db.setRootObject(record);
    db.commit();
    recordAt = db.positionOf(record);
    bitmapAt = db.positionOf(kFirstBitmapId);
    root = db.workingRoot();
    db.close();
    sound = disk.cached;
  }

  // The root was read after the commit, when its shadow index is the committed one. An entry takes
  // 4 bytes.
  offs_t entryAt(oid_t id) const { return root.shadowIndex + 4 * id; }

  // Reads and changes everything.
  std::string use() {
    // The free list needs two adds: the first takes the id at its head, the second follows the
    // link stored there. The changes and the commit after them bring the bitmap into play.
    std::string error = thrownBy([&] {
      computeMemoryStatistics(db);
      db.text(record);
      db.text(spanning);
      db.readPage(page);
      db.add("new");
      db.add("newer");
      db.change(record, "changed");
      db.updatePage(page);
      db.freeObject(spanning);
      db.commit();
    });
    // The error is reported once, with the text that was thrown.
    EXPECT_EQ(db.takeReports(), error);
    EXPECT_FALSE(db.isModified());
    // Closing a damaged store may fail too. That error is dropped so that the next case starts
    // without old reports.
    thrownBy([&] { db.close(); });
    db.takeReports();
    return error;
  }

  MemoryDisk disk;
  MemoryDisk::Image sound;
  TestStore db;
  dbRootRecord root;
  oid_t record, page, spanning, freed;
  offs_t recordAt, bitmapAt;
};

struct Poke {
  const char* what;
  offs_t position;
  uint32_t value;
};

TEST_F(Damage, ABadHeaderIsRefusedAndLeftAsItIs) {
  // Offsets count from the start of the root array and so land in root 0.
  auto field = [](size_t offset) { return static_cast<offs_t>(offsetof(dbHeader, root) + offset); };
  // The sound layout has indexes at 4096 and 24576, each with 5120 entries in 20480 bytes, and a
  // bitmap page at 45056. A size of 30000 thus ends inside the second index, and 2'000'000 exceeds
  // the 1048576 bytes that one bitmap page covers. Object ids start at 4100, so 4099 used ids are
  // too few, and a bitmap end of 4101 would reach into them.
  const Poke cases[] = {
      {"curr", 0, 2},
      {"dirty", 4, 2},
      {"initialized is not a flag", 8, 2},
      {"initialized is lost", 8, 0},
      {"size within the index", field(offsetof(dbRootRecord, size)), 30000},
      {"size past the bitmap", field(offsetof(dbRootRecord, size)), 2'000'000},
      {"index over the header", field(offsetof(dbRootRecord, index)), 0},
      {"index not aligned", field(offsetof(dbRootRecord, index)), 4000},
      {"index wraps round", field(offsetof(dbRootRecord, index)), 0xFFFFF000},
      {"indexes overlap", field(offsetof(dbRootRecord, shadowIndex)), 8192},
      {"index sizes differ", field(offsetof(dbRootRecord, shadowIndexSize)), 6144},
      {"too few ids", field(offsetof(dbRootRecord, indexUsed)), 4099},
      {"too many ids", field(offsetof(dbRootRecord, indexUsed)), 5121},
      {"no bitmap", field(offsetof(dbRootRecord, bitmapEnd)), 4},
      {"too much bitmap", field(offsetof(dbRootRecord, bitmapEnd)), 4101},
  };
  for (const Poke& poke : cases) {
    SCOPED_TRACE(poke.what);
    disk.cached = sound;
    disk.poke(poke.position, poke.value);
    MemoryDisk::Image before = disk.cached;
    EXPECT_FALSE(db.open(disk.file()));
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.takeReports(), poke.position == 0
                                    ? "2: Database file was corrupted: invalid root index"
                                    : "2: Header of database file is corrupted");
    // Images compare their pages by pointer, so even a write of equal bytes would show.
    EXPECT_EQ(disk.cached, before);
  }
}

TEST_F(Damage, BadEntriesLengthsAndBitsAreErrors) {
  // An entry is a position, with bit 0 set for a page, or 8 times the next free id with bit 2 set.
  // Records start at multiples of 32, and their second word is the length, 8 bytes of header
  // included. A bitmap bit stands for 32 bytes, so byte 16 of the bitmap begins at 16 * 8 * 32 =
  // 4096, the first index.
  const Poke cases[] = {
      {"empty entry", entryAt(record), 0},
      {"free entry", entryAt(record), 4},
      {"page for a record", entryAt(record), 45056 | 1},
      {"record not aligned", entryAt(record), recordAt + 8},
      {"record past the end", entryAt(record), 0xFFFFFFE0},
      {"record for a page", entryAt(page), recordAt},
      {"page not aligned", entryAt(page), (45056 + 32) | 1},
      {"page over the header", entryAt(page), 1},
      {"lost bitmap page", entryAt(kFirstBitmapId), 4},
      {"length below the header's", recordAt + 4, 7},
      {"length past the end", recordAt + 4, 1'000'000},
      {"length wraps round", recordAt + 4, 0xFFFFFFFF},
      {"free list in a circle", entryAt(freed), freed * 8 | 4},
      {"free list into a used id", entryAt(freed), record * 8 | 4},
      {"free list into the bitmap's ids", entryAt(freed), 100 * 8 | 4},
      {"free list past the index", entryAt(freed), 9000 * 8 | 4},
      {"header marked free", bitmapAt, 0},
      {"index marked free", bitmapAt + 16, 0},
  };
  for (const Poke& poke : cases) {
    disk.cached = sound;
    disk.poke(poke.position, poke.value);
    // Opening succeeds in these cases; the damage is met only on use.
    ASSERT_TRUE(db.open(disk.file()));
    EXPECT_EQ(use(), kDamaged) << poke.what;
  }
}

TEST_F(Damage, IdsThatNameNoObjectAreErrors) {
  ASSERT_TRUE(db.open(disk.file()));
  // Ids below kFirstObjectId are not objects, and freed + 1 was not handed out yet. For the last
  // id, 4 * id overflows 32 bits, so the id itself has to be checked before an entry position is
  // worked out.
  for (oid_t id : {0U, 1U, kFirstBitmapId, kFirstObjectId - 1, freed, freed + 1, UINT32_MAX}) {
    EXPECT_EQ(thrownBy([&] { db.getObject(id); }), kDamaged) << id;
    EXPECT_EQ(thrownBy([&] { db.freeObject(id); }), kDamaged) << id;
    EXPECT_EQ(thrownBy([&] { db.updatePage(id); }), kDamaged) << id;
    EXPECT_EQ(thrownBy([&] { db.freePage(id); }), kDamaged) << id;
  }
}

TEST_F(Damage, AFileCutOffAnywhereIsNoticed) {
  ScratchDirectory directory;
  // Pages that the image lacks stay zero, as they do when the disk is read.
  std::string bytes(root.size, '\0');
  for (const auto& [number, content] : sound) {
    bytes.resize(std::max<size_t>(bytes.size(), (number + 1) * kPageSize));
    std::memcpy(bytes.data() + number * kPageSize, content->data(), kPageSize);
  }
  // The header needs 12 + 2 * 40 = 92 bytes, so it is present here but no index is.
  EXPECT_FALSE(db.open(directory.write("store", bytes.substr(0, 100))));
  EXPECT_EQ(db.takeReports(), "2: Failed to read object index");
  // Half pages as steps put cuts both between pages and inside them.
  for (size_t length = kPageSize; length < bytes.size(); length += kPageSize / 2) {
    ASSERT_TRUE(db.open(directory.write("store", bytes.substr(0, length))));
    EXPECT_EQ(use(), kDamaged) << length;
  }
  // The uncut file works, so the errors above come from the cut.
  ASSERT_TRUE(db.open(directory.write("store", bytes)));
  EXPECT_EQ(use(), "");
}

TEST_F(Damage, RandomDamageIsSurvived) {
  std::mt19937 random(1);
  // Byte 192 of the bitmap stands for position 192 * 8 * 32 = 49152, where the space behind a new
  // file's layout begins.
  const offs_t places[] = {0, 32, entryAt(0), entryAt(record), recordAt, bitmapAt + 192};
  for (int round = 0; round < 1500; ++round) {
    disk.cached = sound;
    for (int i = 0; i < 2; ++i) {
      // The shift spreads the values over all magnitudes. Half of them are then rounded down to a
      // page with a random lowest bit, which gives them the form of a page entry.
      uint32_t value = random() >> random() % 32;
      disk.poke(places[random() % std::size(places)] + random() % 8 * 4,
                random() % 2 ? value : value / kPageSize * kPageSize + random() % 2);
    }
    if (db.open(disk.file())) {
      // The damage may hit bytes on which nothing depends, so success is acceptable, but no other
      // error is.
      EXPECT_THAT(use(), testing::AnyOf("", kDamaged));
    }
    db.takeReports();
  }
}

}  // namespace
}  // namespace orlax::test
