/*
 * Hands each thread its own context, which lives in that thread's heap and is made on the first
 * call.
 */
#include "store/support/thread_context.h"

#include "store/support/thread_allocator.h"
#include "store/support/thread_heap.h"

namespace orlax {

dbThreadContext& dbThreadContext::current() {
  threadHeap* heap = threadAllocator::current();
  if (!heap->context) heap->context = std::make_unique<dbThreadContext>();
  return static_cast<dbThreadContext&>(*heap->context);
}

}  // namespace orlax
