// Small-block allocation from a heap of the calling thread's own.
//
// - The owning thread allocates and frees pooled blocks without a lock.
// - Any thread may free any block; it goes back to the heap that it came from.
// - Blocks are aligned to 8 bytes. A failed allocation throws std::bad_alloc.
#pragma once

#include <cstddef>
#include <memory>

namespace orlax {

class threadHeap;

class threadAllocator {
 public:
  // The calling thread's heap, made on first use.
  static threadHeap* current();

  // `heap` is the calling thread's heap, or null to have it looked up. Naming it also takes back
  // the blocks that other threads have freed, once there are many.
  static void* alloc(threadHeap* heap, size_t size);
  static void free(threadHeap* heap, void* block) noexcept;
  static void* realloc(size_t size, void* block);

  // The standard library's view of the allocator.
  template <class T>
  struct For {
    static_assert(alignof(T) <= 8);
    using value_type = T;

    For() = default;
    template <class U>
    For(const For<U>& /*other*/) {}
    // NOLINTNEXTLINE(bugprone-sizeof-expression): T may well be a pointer
    T* allocate(size_t count) { return static_cast<T*>(alloc(nullptr, count * sizeof(T))); }
    void deallocate(T* block, size_t /*count*/) noexcept { free(nullptr, block); }
    friend bool operator==(For, For) { return true; }
  };
};

struct ThreadBlockDeleter {
  void operator()(void* block) const noexcept { threadAllocator::free(nullptr, block); }
};

// Owns a block of the thread allocator; runs no destructor of T.
template <class T>
using ThreadBlock = std::unique_ptr<T, ThreadBlockDeleter>;

}  // namespace orlax
