// A place in a tree: the way from the root to a leaf, and a position in that leaf. Every search
// and every change starts from one.
//
// - Only the leaf is pinned; inner pages are remembered by id and read again when needed.
// - However damaged the tree is, a cursor reads no more leaves than the store has pages.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "store/engine/btree.h"
#include "store/engine/btree_node.h"
#include "store/engine/page_pool.h"

namespace orlax {

struct dbBtreeStep {
  oid_t page;
  uint32_t position;  // of the child taken, or of the item in a leaf
};

// Indexed by level: the leaf is at 0 and the root at the tree's height - 1.
using dbBtreePath = std::array<dbBtreeStep, dbBtree::kMaxHeight>;

// The record of a tree, checked.
dbBtree readBtree(dbDatabase& db, dbRef<dbBtree> tree);

class dbBtreeCursor {
 public:
  // Goes to where the first key that `low` admits is, or would be put. That may be the end of a
  // leaf, and in an empty tree it is nowhere.
  dbBtreeCursor(dbDatabase& db, dbRef<dbBtree> tree, const dbKeyBound& low);

  const dbBtree& tree() const { return tree_; }
  const dbBtreePath& path() const { return path_; }

  // Whether there is an item at the position in this leaf; key, id and advance need one.
  bool onItem() const { return path_[0].position < leaf_.keyCount(); }
  std::string_view key() const { return leaf_.key(path_[0].position); }
  oid_t id() const { return leaf_.id(path_[0].position); }
  void advance() { ++path_[0].position; }

  // From the end of a leaf, goes on to the start of the next. False at the end of the tree.
  bool reachItem() { return onItem() || nextLeaf(); }

  // Tells whether the next item has this key, which must be the one sought, and if so reaches it.
  bool reachKey(std::string_view sought) {
    // Equal keys may run on in the next leaf; a unique key is in this one or nowhere.
    return (tree_.unique ? onItem() : reachItem()) && key() == sought;
  }

  // Unpins the leaf. Only tree and path may be used afterwards.
  void release() { pin_.reset(); }

 private:
  template <class Predicate>
  void descend(oid_t page, uint32_t level, Predicate before);
  bool nextLeaf();
  void stepToLeaf(oid_t page, uint32_t level);

  dbDatabase& db_;
  dbBtree tree_;
  dbReadPin pin_;
  dbBtreeNode leaf_;
  uint32_t leavesPassed_ = 0;
  dbBtreePath path_;
};

}  // namespace orlax
