// A balanced, ordered set that keeps one copy of each key.
//
// - A key is a block of the thread allocator that starts with its whole length as a uint32_t.
// - Keys are ordered by their unsigned bytes, the length word included.
// - The set owns its keys, and belongs to the thread that made it.
#pragma once

#include <cstddef>

#include "store/support/thread_allocator.h"

namespace orlax {

class CAvlTree {
 public:
  struct Node {
    void* key;
    Node* parent;
    Node* child[2];  // smaller, larger
    int balance;     // height of child[1] - height of child[0]
  };

  CAvlTree() = default;
  CAvlTree(const CAvlTree&) = delete;
  CAvlTree& operator=(const CAvlTree&) = delete;
  ~CAvlTree() { clear(); }

  // The set's copy of the key: the given one, unless an equal one was there first.
  void* findOrInsert(ThreadBlock<void> key);

  // The walk in ascending order; null at the end.
  const Node* first() const;
  static const Node* next(const Node* node);

  size_t count() const { return count_; }
  void clear();

 private:
  void rebalanceAbove(Node* node);
  void rotateUp(Node* node);

  threadHeap* heap_ = threadAllocator::current();
  Node* root_ = nullptr;
  size_t count_ = 0;
};

}  // namespace orlax
