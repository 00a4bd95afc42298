// One thread's pool of small blocks; the inside of threadAllocator.
//
// - Free lists, chunks and counts are touched only by the owning thread or, once that has ended,
//   under the heap's lock.
// - A chunk serves one size class and is kept for as long as its thread runs.
// - Under AddressSanitizer only the bytes that a caller asked for are addressable.
#pragma once

#include <sanitizer/asan_interface.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "store/support/thread_context.h"

namespace orlax {

class threadHeap {
 public:
  // Stands in front of every block, pooled or not.
  struct BlockHeader {
    uint32_t size;         // with the header, as asked for; saturates
    uint32_t chunkOffset;  // from the start of the chunk; pooled blocks only
  };
  static constexpr size_t kLargestPooledBlock = 256;

  static BlockHeader& headerOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }
  static threadHeap* ownerOf(void* block) { return chunkOf(block).owner; }

  // For the owning thread. `size` is a block size up to kLargestPooledBlock.
  bool hasFreeCell(size_t size) const { return freeCells_[classOf(size)] != nullptr; }
  void addChunk(size_t size);
  void* take(size_t size);
  void give(void* block);
  void reclaimRemoteFrees();

  // For any other thread. The last block of an orphaned heap takes the heap with it.
  void giveRemotely(void* block);

  // Once the thread has ended: deletes the heap, or orphans it while blocks are in use.
  void destroy();

  std::unique_ptr<dbThreadContextBase> context;
  std::atomic<bool> threadHasEnded = false;
  threadHeap* next = nullptr;  // in the list of all heaps

 private:
  static constexpr std::array<size_t, 5> kCellSizes = {32, 64, 96, 128, 256};
  static constexpr size_t kReclaimThreshold = 100;

  struct Chunk {
    Chunk* next;
    threadHeap* owner;
    uint32_t blocksInUse;
    alignas(BlockHeader*) std::byte cells[4096];
  };

  static size_t classOf(size_t size) { return size > 128 ? 4 : (size - 1) / 32; }
  static Chunk& chunkOf(void* block) {
    BlockHeader& header = headerOf(block);
    return *reinterpret_cast<Chunk*>(reinterpret_cast<std::byte*>(&header) - header.chunkOffset);
  }

  // A free block's first word links it to the next of its list.
  static void push(void*& list, void* block);
  static void* pop(void*& list);

  std::array<void*, kCellSizes.size()> freeCells_{};
  Chunk* chunks_ = nullptr;
  size_t blocksInUse_ = 0;

  std::mutex lock_;  // guards the three below
  void* remoteFrees_ = nullptr;
  std::atomic<size_t> remoteFreeCount_ = 0;
  bool orphaned_ = false;
};

inline void threadHeap::push(void*& list, void* block) {
  ASAN_UNPOISON_MEMORY_REGION(block, sizeof(void*));
  *static_cast<void**>(block) = list;
  list = block;
  ASAN_POISON_MEMORY_REGION(block, kCellSizes[classOf(headerOf(block).size)] - sizeof(BlockHeader));
}

inline void* threadHeap::pop(void*& list) {
  void* block = list;
  ASAN_UNPOISON_MEMORY_REGION(block, sizeof(void*));
  list = *static_cast<void**>(block);
  ASAN_POISON_MEMORY_REGION(block, sizeof(void*));
  return block;
}

inline void* threadHeap::take(size_t size) {
  void* block = pop(freeCells_[classOf(size)]);
  headerOf(block).size = size;
  ++chunkOf(block).blocksInUse;
  ++blocksInUse_;
  return block;
}

inline void threadHeap::give(void* block) {
  --chunkOf(block).blocksInUse;
  --blocksInUse_;
  push(freeCells_[classOf(headerOf(block).size)], block);
}

}  // namespace orlax
