/*
 * Tests the page cache by watching which reads, writes and flushes reach a disk in memory. The
 * fixture's hook logs each disk call as text and can make it fail, while small helpers pin a page
 * just long enough to copy or set its first number. Tests fill the frames, clear the log, and then
 * tell hits from misses by what is logged next. What they expect depends on the exact order in
 * which pages were released before.
 */
#include "store/engine/page_pool.h"

#include <thread>

#include "tests/store/engine/memory_disk.h"
#include "tests/store/engine/test_store.h"

namespace orlax::test {
namespace {

using Call = MemoryDisk::Call;
constexpr uint32_t kFrames = dbPagePool::kMinFrames;

// A pool of the smallest size over a file of 200 pages, each of which starts with its number.
class PagePool : public testing::Test, public dbErrorHandler {
 protected:
  PagePool() {
    for (uint32_t page = 0; page < 200; ++page) disk.poke(page * kPageSize, page);
    // Page 5 read alone is logged as "r5+1 ", and pages 5 to 7 written in one call as "w5+3 ". The
    // result decides whether the call fails.
    disk.fails = [this](Call call, offs_t position, uint32_t length) {
      calls += call == Call::kFlush
                   ? "flush "
                   : (call == Call::kRead ? "r" : "w") + std::to_string(position / kPageSize) +
                         "+" + std::to_string(length / kPageSize) + " ";
      return failing;
    };
    pool.open(*file, 200 * kPageSize, 0, false);
  }

  void handleError(int, const char*, const char*) override {}

  // The pin is a temporary, so the page is released as soon as its number has been copied, and
  // becomes the newest candidate for eviction.
  uint32_t read(uint32_t page) { return pool.pinForReading(page * kPageSize).as<uint32_t>(); }
  void write(uint32_t page, uint32_t value) {
    pool.pinForWriting(page * kPageSize).as<uint32_t>() = value;
  }
  std::string takeCalls() { return std::exchange(calls, {}); }

  MemoryDisk disk;
  std::unique_ptr<dbFile> file = disk.file();
  dbPagePool pool{*this};
  std::string calls;
  bool failing = false;
};

TEST_F(PagePool, EvictsThePageThatWasReleasedFirst) {
  std::mt19937 random(1);
  std::vector<uint32_t> released;  // the cached pages that are not pinned, oldest first
  dbReadPin held = pool.pinForReading(0);
  for (int step = 0; step < 5000; ++step) {
    uint32_t page = 1 + random() % 100;
    bool cached = std::erase(released, page);
    // Only a miss can find the list full, since a hit has just taken its page out. One frame fewer
    // than kFrames is available because page 0 stays pinned.
    if (released.size() == kFrames - 1) released.erase(released.begin());
    released.push_back(page);
    calls.clear();
    ASSERT_EQ(read(page), page);
    ASSERT_EQ(calls.empty(), cached) << "step " << step;
  }
  // Had its frame been reused, it would now hold a page number of at least 1.
  EXPECT_EQ(held.as<uint32_t>(), 0);
}

TEST_F(PagePool, CountsTheReleasesOfOtherThreads) {
  for (uint32_t page = 0; page <= kFrames; ++page) read(page);
  // Page 0 was evicted by the last read above, leaving page 1 the oldest. This release makes it
  // the newest, so the next miss must evict page 2 instead.
  std::thread([&] { read(1); }).join();
  read(kFrames + 1);
  calls.clear();
  read(1);
  read(2);
  EXPECT_EQ(takeCalls(), "r2+1 ");
}

TEST_F(PagePool, FlushesEachDirtyPageOnceInOrderAndNeighboursTogether) {
  // Pages 300 and 301 lie past the 200 pages the pool was opened with, so they are not read first.
  // The second write to 7 is a hit.
  for (uint32_t page : {7, 300, 5, 6, 7, 1, 301}) write(page, 1000 + page);
  EXPECT_EQ(takeCalls(), "r7+1 r5+1 r6+1 r1+1 ");
  pool.flush();
  pool.flush();
  EXPECT_EQ(takeCalls(), "w1+1 w5+3 w300+2 flush flush ");
  // These reads push the six written pages out, so that their values must come back from the disk.
  for (uint32_t page = 100; page < 200; ++page) read(page);
  for (uint32_t page : {1, 5, 6, 7, 300, 301}) EXPECT_EQ(read(page), 1000 + page);
}

TEST_F(PagePool, WritesADirtyPageBeforeItsFrameIsReused) {
  write(0, 77);
  for (uint32_t page = 1; page < kFrames; ++page) read(page);
  calls.clear();
  failing = true;
  // Page 0 is the oldest and dirty. When writing it fails, it must stay cached and dirty, or 77
  // would be lost; hence the second "w0+1" below.
  EXPECT_EQ(thrownBy([&] { read(100); }), "3: Failed to write page");
  failing = false;
  read(100);
  pool.flush();
  EXPECT_EQ(takeCalls(), "w0+1 w0+1 r100+1 flush ");
  EXPECT_EQ(read(0), 77);
}

// A hit takes no lock, so it can come between the choice of a victim and the reuse of its frame.
TEST_F(PagePool, SparesAPageThatIsPinnedWhileItIsBeingEvicted) {
  write(0, 77);
  for (uint32_t page = 1; page < kFrames; ++page) read(page);
  dbReadPin latecomer;
  disk.fails = [&](Call call, offs_t position, uint32_t) {
    // The temporary thread is joined at the end of this statement, so the pin is taken before the
    // write returns. Page 0 is the only dirty page, so this happens for it alone.
    if (call == Call::kWrite) std::jthread([&] { latecomer = pool.pinForReading(position); });
    return false;
  };
  EXPECT_EQ(read(100), 100);
  ASSERT_TRUE(latecomer);
  EXPECT_EQ(latecomer.as<uint32_t>(), 77);
  // The same address shows that page 0 was not loaded into a second frame.
  EXPECT_EQ(pool.pinForReading(0).data(), latecomer.data());
}

TEST_F(PagePool, AFailedReadCachesNothingAndCostsNoFrame) {
  failing = true;
  // A cached failure would make a later read of the same three pages succeed, and a lost frame
  // each time would exhaust the pool.
  for (uint32_t i = 0; i < 2 * kFrames; ++i) {
    EXPECT_EQ(thrownBy([&] { read(i % 3); }), "3: Failed to read page");
  }
  failing = false;
  std::vector<dbReadPin> pins;
  for (uint32_t page = 0; page < kFrames; ++page) {
    EXPECT_EQ(pins.emplace_back(pool.pinForReading(page * kPageSize)).as<uint32_t>(), page);
  }
  EXPECT_EQ(thrownBy([&] { read(kFrames); }), "5: Out of memory");
  pins.pop_back();
  EXPECT_EQ(read(kFrames), kFrames);
}

using PagePoolDeathTest = PagePool;

TEST_F(PagePoolDeathTest, SafeModeAllowsWritesOnlyWhilePinnedForWriting) {
  pool.close();
  pool.open(*file, 200 * kPageSize, 0, true);
  auto scribble = [](const std::byte* bytes) { *const_cast<volatile std::byte*>(bytes) = {}; };
  dbReadPin reading = pool.pinForReading(0);
  EXPECT_DEATH(scribble(reading.data()), "");

  dbWritePin writing = pool.pinForWriting(0);
  // This nested pin is released at once, but the page must stay writable while the outer one
  // lasts.
  write(0, 1);
  scribble(writing.data());
  writing.reset();
  EXPECT_DEATH(scribble(reading.data()), "");

  // More pages than frames, so dirty pages are also evicted and their frames reused under
  // protection.
  for (uint32_t page = 1; page < 300; ++page) write(page, page + 1);
  pool.flush();
  for (uint32_t page = 1; page < 300; ++page) EXPECT_EQ(read(page), page + 1);
}

}  // namespace
}  // namespace orlax::test
