/*
 * Checks how a store spread over several files, or over parts of them, is described, opened,
 * written and read. A description goes into a scratch file whose name, with "@" in front, is
 * passed to openStoreFile for access by byte position or to a whole database. The segment files
 * are then read directly from the directory to see where bytes went or whether they survived.
 * Cases in a loop reuse the same segment names, so each must close its files before the next one
 * truncates them.
 */
#include "store/engine/multi_file.h"

#include "tests/harness/scratch_directory.h"
#include "tests/store/engine/space_audit.h"
#include "tests/store/engine/test_store.h"

namespace orlax::test {
namespace {

class MultiFile : public testing::Test {
 protected:
  // The name of a store with this description, in which "$" stands for the directory.
  std::string described(std::string_view description) {
    // Each call overwrites the same file, so a description must have been read before the next one
    // is made.
    std::string text;
    for (char c : description) text += c == '$' ? directory.path("") : std::string(1, c);
    return "@" + directory.write("description", text);
  }

  ScratchDirectory directory;
  TestStore db;
};

TEST_F(MultiFile, MapsPositionsOntoSegments) {
  // "12" is written at `position`; its bytes must be found at the two places.
  using Place = std::pair<const char*, size_t>;
  // A segment size counts units of 4096 bytes: "$a 100" holds positions 0 to 409599, so '1' is its
  // last byte and '2' the first of b. Without sizes, blocks go round the segments: with blocks of
  // 65536, position 131071 ends b's first block, and 131072 begins a's second, which lies at 65536
  // plus a's offset of 4096.
  const struct {
    const char* description;
    offs_t position;
    Place one, two;
  } cases[] = {
      {"$a 100 $b", 409599, {"a", 409599}, {"b", 0}},
      {"$a 1\n$b[7] 1\n", 900000, {"b", 900000 - 4096 + 7}, {"b", 900001 - 4096 + 7}},
      {"$a[512] 1 $b $c", 4095, {"a", 512 + 4095}, {"c", 0}},
      {"$a 1048576 $b", 5000, {"a", 5000}, {"a", 5001}},
      {"$a $b $c", 3 * 1048576 - 1, {"c", 1048575}, {"a", 1048576}},
      {".RaidBlockSize 65536 $a[4096] $b", 2 * 65536 - 1, {"b", 65535}, {"a", 4096 + 65536}},
      {".RaidBlockSize 10 $a", 19, {"a", 19}, {"a", 20}},
  };
  for (const auto& [description, position, one, two] : cases) {
    SCOPED_TRACE(description);
    std::unique_ptr<dbFile> file = openStoreFile(described(description), dbFile::kTruncate);
    ASSERT_EQ(file->write(position, "12", 2), kFileOk);
    EXPECT_EQ(directory.read(one.first).at(one.second), '1');
    // Taking the rest of the file also proves that nothing follows the '2'. This needs kTruncate,
    // as an earlier case leaves 409600 bytes in a.
    EXPECT_EQ(directory.read(two.first).substr(two.second), "2");
    char back[4] = {};
    EXPECT_EQ(file->read(position, back, 2), kFileOk);
    EXPECT_STREQ(back, "12");
    // The '2' is the last byte of the store, so a third byte cannot be had.
    EXPECT_EQ(file->read(position, back, 3), kShortTransfer);
  }
}

TEST_F(MultiFile, RefusesBadDescriptions) {
  std::string tooMany;
  for (int i = 0; i < 65; ++i) tooMany += " $s" + std::to_string(i);
  // The limits are met just outside: 65 segments are one too many, and 4294967296 is the first
  // number that does not fit in 32 bits.
  const std::pair<std::string, const char*> cases[] = {
      {" \n", "File should have at least one segment"},
      {".RaidBlockSize 4096", "File should have at least one segment"},
      {tooMany, "Too much segments"},
      {"$a 0", "Invalid segment size"},
      {"$a 4294967296", "Invalid segment size"},
      {".RaidBlockSize 0 $a $b", "Invalid segment size"},
      {".RaidBlockSize $a $b", "Invalid segment size"},
      {"$a $b 5", "segment size should not be specified for raid"},
      {"$a 100 $b $c $d", "Segment size was not specified"},
      {"$a[4k] 1", "Failed to open database configuration file (Invalid segment offset)"},
      {std::string(1024, 'n'), "Failed to open database configuration file"},
      {"$no/a 1 $b", "Failed to open database file (No such file or directory)"},
  };
  for (const auto& [description, message] : cases) {
    EXPECT_FALSE(db.open(described(description)));
    EXPECT_EQ(db.takeReports(), std::string("2: ") + message) << description;
  }
  EXPECT_FALSE(db.open("@" + directory.path("missing")));
  EXPECT_EQ(db.takeReports(), "2: Failed to open database configuration file");
}

TEST_F(MultiFile, TruncatesNoSegmentWhileOneIsInUse) {
  directory.write("a", "kept");
  directory.write("c", "kept");
  // The busy file is the middle one. Truncating each segment as it is opened would already have
  // emptied a by the time b is refused.
  std::unique_ptr<dbFile> inUse = openStoreFile(directory.path("b"), 0);
  EXPECT_FALSE(db.open(described("$a $b $c"), dbFile::kTruncate));
  EXPECT_EQ(directory.read("a") + directory.read("c"), "keptkept");
}

TEST_F(MultiFile, ReadOnlyFilesAreSharedAmongReaders) {
  std::string path = directory.write("a", "text");
  std::unique_ptr<dbFile> first = openStoreFile(path, dbFile::kReadOnly | dbFile::kSequential);
  std::unique_ptr<dbFile> second = openStoreFile(path, dbFile::kReadOnly);
  EXPECT_NE(second->write(0, "x", 1), kFileOk);
  EXPECT_FALSE(db.open(path));
}

TEST_F(MultiFile, EveryKindOfStoreKeepsItsData) {
  // Blocks of 5000 bytes do not match pages: the 4096 bytes from position 4096 split into 904 in
  // the first segment and 3192 in the second.
  const std::pair<const char*, uint32_t> cases[] = {
      {"$a", dbFile::kNoBuffering},
      {"$a 3 $b 100 $c", dbFile::kWriteThrough},
      {"$a[100] 20 $b[4096]", dbFile::kNoBuffering},
      {"$a $b", 0},
      {".RaidBlockSize 5000 $a $b[1] $c", dbFile::kNoBuffering},
  };
  // Fifty consecutive ids give each length from 0 to 49000 bytes in steps of 1000 once. The texts
  // are found again by id alone, which relies on a new store giving out ids in sequence from
  // kFirstObjectId.
  auto textOf = [](oid_t id) { return std::string(id % 50 * 1000, static_cast<char>(id)); };
  const uint32_t initIndex = db.settings.initIndex;
  for (const auto& [description, attributes] : cases) {
    SCOPED_TRACE(description);
    db.settings.safeMode = !db.settings.safeMode;
    db.settings.initIndex = initIndex;
    ASSERT_TRUE(db.open(described(description), attributes | dbFile::kTruncate));
    for (oid_t id = kFirstObjectId; id < kFirstObjectId + 50; ++id) db.add(textOf(id));
    // Nothing was committed explicitly, so closing has to keep the added objects.
    db.close();
    db.settings.initIndex = 535'000'000;  // which shapes only a new store
    ASSERT_TRUE(db.open(described(description), attributes));
    ASSERT_EQ(auditSpace(db), 50);
    for (oid_t id = kFirstObjectId; id < kFirstObjectId + 50; ++id) {
      ASSERT_TRUE(db.text(id) == textOf(id));
    }
    db.close();
  }
}

}  // namespace
}  // namespace orlax::test
