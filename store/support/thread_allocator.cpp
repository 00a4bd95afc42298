/*
 * Serves small blocks from the calling thread's threadHeap and larger ones from the process heap,
 * telling them apart later by the size in the block's header. Heaps are made on first use and kept
 * in one global list; a thread's end only marks its heap, and a later refill by some thread sweeps
 * the marked ones away.
 */
#include "store/support/thread_allocator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/thread_liveness.h"
#include "store/support/thread_heap.h"

namespace orlax {
namespace {

using BlockHeader = threadHeap::BlockHeader;

constexpr unsigned kRefillsPerSweep = 100;

constinit thread_local threadHeap* heapOfThisThread = nullptr;
constinit std::atomic<unsigned> refillCount = 0;
constinit std::mutex allHeapsLock;  // taken before any heap's own lock
constinit threadHeap* allHeaps = nullptr;

// Should the thread call in again on its way out, it gets a new heap.
void onThreadEnd(void* value) {
  auto* heap = static_cast<threadHeap*>(value);
  // Runs while heapOfThisThread is still set, so this heap's blocks freed here go back without the
  // lock.
  if (heap->context) heap->context->onThreadEnd();
  heapOfThisThread = nullptr;
  // Must come last: from here on a sweep in another thread may delete the heap.
  heap->threadHasEnded.store(true, std::memory_order_release);
}

// Outlives the other statics, which may allocate.
[[gnu::init_priority(101)]] const ThreadEndHook threadEndHook(onThreadEnd);

// Counts a trip to the process heap and, now and then, destroys the heaps of ended threads.
void countRefill() {
  if (++refillCount % kRefillsPerSweep != 0) return;
  std::lock_guard guard(allHeapsLock);
  for (threadHeap** link = &allHeaps; *link;) {
    if ((*link)->threadHasEnded.load(std::memory_order_acquire)) {
      // Unlinks the heap before destroying it; link stays put and now refers to the successor.
      std::exchange(*link, (*link)->next)->destroy();
    } else {
      link = &(*link)->next;
    }
  }
}

threadHeap* makeHeapOfThisThread() {
  countRefill();
  auto* heap = new threadHeap;
  threadEndHook.setForThisThread(heap);
  std::lock_guard guard(allHeapsLock);
  heap->next = std::exchange(allHeaps, heap);
  return heapOfThisThread = heap;
}

size_t blockSizeFor(size_t size) {
  if (size > PTRDIFF_MAX) throw std::bad_alloc();
  // Rounds up to 8 and adds the header: 13 bytes make 16 + 8 = 24.
  return ((size + 7) & ~size_t(7)) + sizeof(BlockHeader);
}

// Makes or resizes a block of the process heap.
void* placeLargeBlock(BlockHeader* old, size_t blockSize) {
  auto* header = static_cast<BlockHeader*>(std::realloc(old, blockSize));
  if (!header) throw std::bad_alloc();
  // A saturated size is still above kLargestPooledBlock, so free and realloc keep choosing the
  // process heap.
  header->size = std::min<size_t>(blockSize, UINT32_MAX);
  return header + 1;
}

}  // namespace

threadHeap* threadAllocator::current() {
  return heapOfThisThread ? heapOfThisThread : makeHeapOfThisThread();
}

void* threadAllocator::alloc(threadHeap* heap, size_t size) {
  size_t blockSize = blockSizeFor(size);
  if (blockSize > threadHeap::kLargestPooledBlock) return placeLargeBlock(nullptr, blockSize);
  if (heap) {
    heap->reclaimRemoteFrees();
  } else {
    heap = current();
  }
  if (!heap->hasFreeCell(blockSize)) {
    countRefill();
    heap->addChunk(blockSize);
  }
  void* block = heap->take(blockSize);
  ASAN_UNPOISON_MEMORY_REGION(block, size);
  return block;
}

void threadAllocator::free(threadHeap* heap, void* block) noexcept {
  if (!block) return;
  BlockHeader& header = threadHeap::headerOf(block);
  if (header.size > threadHeap::kLargestPooledBlock) return std::free(&header);
  // Reading the block lets AddressSanitizer see a second free.
  if (header.size > sizeof header) (void)*static_cast<volatile char*>(block);
  threadHeap* owner = threadHeap::ownerOf(block);
  // Once onThreadEnd has cleared heapOfThisThread, even the thread's own blocks take the remote
  // way.
  if (owner == (heap ? heap : heapOfThisThread)) {
    owner->give(block);
  } else {
    owner->giveRemotely(block);
  }
}

void* threadAllocator::realloc(size_t size, void* block) {
  if (!block) return alloc(nullptr, size);
  BlockHeader& header = threadHeap::headerOf(block);
  size_t oldSize = header.size - sizeof header;
  ASAN_UNPOISON_MEMORY_REGION(block, oldSize);
  // Blocks never shrink, and the room from rounding counts too, so 13 bytes can grow to 16 in
  // place.
  if (size <= oldSize) return block;
  if (header.size > threadHeap::kLargestPooledBlock) {
    return placeLargeBlock(&header, blockSizeFor(size));
  }
  // Allocates first, so that the old block is untouched when this throws.
  void* larger = std::memcpy(alloc(nullptr, size), block, oldSize);
  free(nullptr, block);
  return larger;
}

}  // namespace orlax
