/*
 * Fills, refills and takes down one thread's pool. Blocks that other threads free wait in
 * remoteFrees_ until the owner or destroy() takes them back; once the heap is orphaned,
 * giveRemotely counts them off directly.
 */
#include "store/support/thread_heap.h"

#include <utility>

namespace orlax {

void threadHeap::addChunk(size_t size) {
  auto* chunk = new Chunk;
  chunk->next = std::exchange(chunks_, chunk);
  chunk->owner = this;
  chunk->blocksInUse = 0;

  uint32_t cellSize = kCellSizes[classOf(size)];
  // Goes backwards so that the lowest cell ends up first in the list; cells of 96 bytes give 42 to
  // a chunk.
  for (size_t i = sizeof chunk->cells / cellSize; i-- > 0;) {
    uint32_t offset = offsetof(Chunk, cells) + i * cellSize;
    auto* header = new (chunk->cells + i * cellSize) BlockHeader{cellSize, offset};
    push(freeCells_[classOf(size)], header + 1);
  }
}

void threadHeap::reclaimRemoteFrees() {
  if (remoteFreeCount_.load(std::memory_order_relaxed) <= kReclaimThreshold) return;
  std::unique_lock guard(lock_);
  void* blocks = std::exchange(remoteFrees_, nullptr);
  remoteFreeCount_ = 0;
  // The list is detached by now and give touches only the owner's data, so other threads need not
  // wait.
  guard.unlock();
  while (blocks) give(pop(blocks));
}

void threadHeap::giveRemotely(void* block) {
  std::unique_lock guard(lock_);
  if (!orphaned_) {
    push(remoteFrees_, block);
    ++remoteFreeCount_;
    return;
  }
  Chunk* chunk = &chunkOf(block);
  if (--chunk->blocksInUse == 0) delete chunk;
  if (--blocksInUse_ > 0) return;
  // The guard must not unlock a mutex that is already deleted.
  guard.unlock();
  delete this;
}

void threadHeap::destroy() {
  std::unique_lock guard(lock_);
  while (remoteFrees_) give(pop(remoteFrees_));
  // A chunk that stays is found again through its blocks.
  while (chunks_) {
    Chunk* chunk = std::exchange(chunks_, chunks_->next);
    if (chunk->blocksInUse == 0) delete chunk;
  }
  orphaned_ = blocksInUse_ > 0;
  if (orphaned_) return;
  guard.unlock();
  delete this;
}

}  // namespace orlax
