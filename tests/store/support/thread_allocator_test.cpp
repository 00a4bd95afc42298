/*
 * Checks the allocator that gives each thread a heap of its own, and what happens when blocks
 * cross threads. Which cell comes back is told by comparing addresses, so the order of allocations
 * and releases in these tests matters. Helper threads are joined before their effects are
 * examined.
 */
#include "store/support/thread_allocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "store/support/mystring.h"
#include "store/support/thread_heap.h"

namespace orlax {
namespace {

void* allocate(size_t size) { return threadAllocator::alloc(nullptr, size); }
void release(void* block) { threadAllocator::free(nullptr, block); }

// Enough refills for a sweep.
void provokeSweep() {
  std::thread([] {
    // All blocks are held at once, so no cell can serve twice and the heap has to refill again and
    // again.
    std::vector<ThreadBlock<void>> blocks(16 * 101);
    for (auto& block : blocks) block.reset(allocate(248));
  }).join();
}

TEST(ThreadAllocator, ServesEachRequestFromItsSizeClass) {
  struct Range {
    size_t smallest, largest;
  };
  // Each range is one size class. A cell freed after a request for 0 bytes must not serve 25, but
  // must be the very one given for 24.
  for (Range range : {Range{0, 24}, {25, 56}, {57, 88}, {89, 120}, {121, 248}}) {
    void* cell = allocate(range.smallest);
    release(cell);
    ThreadBlock<void> tooLarge(allocate(range.largest + 1));
    EXPECT_NE(tooLarge.get(), cell);
    EXPECT_EQ(ThreadBlock<void>(allocate(range.largest)).get(), cell);
  }
  // Adding four bytes to this size would wrap round to 0, so the request must throw.
  EXPECT_THROW(allocate(SIZE_MAX - 3), std::bad_alloc);
}

TEST(ThreadAllocator, ReallocationKeepsTheBytes) {
  void* block = std::memcpy(allocate(10), "nine char", 10);
  // 16 bytes still fit the class of the first request, so the block stays where it is.
  EXPECT_EQ(threadAllocator::realloc(16, block), block);
  for (size_t size : {17, 248, 249, 100'000}) {
    block = threadAllocator::realloc(size, block);
    // Writing the last byte shows that the full new size is usable.
    static_cast<char*>(block)[size - 1] = 1;
    EXPECT_STREQ(static_cast<char*>(block), "nine char");
  }
  release(block);
}

TEST(ThreadAllocator, TakesBackWhatOtherThreadsFreed) {
  std::set<void*> blocks;
  while (blocks.size() < 101) blocks.insert(allocate(8));
  std::thread([&] { std::for_each(blocks.begin(), blocks.end(), release); }).join();

  // The first request still gets a cell from elsewhere; the next one, with the heap passed in,
  // gets one that the other thread released.
  EXPECT_FALSE(blocks.contains(ThreadBlock<void>(allocate(8)).get()));
  ThreadBlock<void> block(threadAllocator::alloc(threadAllocator::current(), 8));
  EXPECT_TRUE(blocks.contains(block.get()));
}

TEST(ThreadAllocator, AnEndedThreadsHeapGoesWithItsLastBlock) {
  // Logs when its thread ends and when it is destroyed. The log is held by reference and must
  // outlive the heap.
  struct Witness : dbThreadContextBase {
    explicit Witness(std::string& events) : events(events) {}
    ~Witness() override { events += "destroyed"; }
    void onThreadEnd() override { events += "ended "; }
    std::string& events;
  };
  std::string events;
  void* block = nullptr;
  std::thread([&] {
    threadAllocator::current()->context = std::make_unique<Witness>(events);
    block = allocate(8);
  }).join();

  // A sweep must spare the ended thread's heap while one of its blocks is in use.
  provokeSweep();
  EXPECT_EQ(events, "ended ");
  release(block);
  EXPECT_EQ(events, "ended destroyed");
}

TEST(ThreadAllocator, StringsPassBetweenThreadsThatComeAndGo) {
  std::mutex lock;
  std::vector<mystring> shelf(64);
  auto swapStrings = [&] {
    for (size_t i = 0; i < 500; ++i) {
      // The letter follows from the length, so a string can be checked whoever made it: 27
      // characters are all 'b'.
      mystring text(std::string(i % 300, char('a' + i % 300 % 26)));
      std::unique_lock guard(lock);
      std::swap(text, shelf[i % shelf.size()]);
      // Unlocked first, so that checking and freeing another thread's string run in parallel with
      // the other threads.
      guard.unlock();
      ASSERT_EQ(text, std::string(text.size(), char('a' + text.size() % 26)));
    }
  };
  std::vector<std::jthread> threads(4);
  // Assigning to a running jthread joins the old one first, so threads end while others still hold
  // their strings.
  for (size_t i = 0; i < 100; ++i) threads[i % threads.size()] = std::jthread(swapStrings);
}

TEST(ThreadContext, IsOnePerThread) {
  dbThreadContext* mine = &dbThreadContext::current();
  EXPECT_EQ(&dbThreadContext::current(), mine);
  std::thread([&] { EXPECT_NE(&dbThreadContext::current(), mine); }).join();
}

#ifdef __SANITIZE_ADDRESS__
TEST(ThreadAllocatorDeathTest, HidesNoFaultFromAddressSanitizer) {
  // Volatile keeps the compiler from dropping writes that nothing reads.
  auto* block = static_cast<volatile char*>(allocate(10));
  EXPECT_DEATH(block[10] = 1, "use-after-poison");
  release(const_cast<char*>(block));
  EXPECT_DEATH(block[0] = 1, "use-after-poison");
  EXPECT_DEATH(release(const_cast<char*>(block)), "use-after-poison");
}
#endif

}  // namespace
}  // namespace orlax
