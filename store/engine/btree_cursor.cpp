/*
 * Walks down from the root to a leaf and from one leaf to the next. The constructor checks the
 * tree's record and turns the bound into a test of keys. The descent applies that test at every
 * level, notes each step in path_ and keeps only the leaf pinned. Going on to the next leaf relies
 * on those steps, as leaves hold no links to each other.
 */
#include "store/engine/btree_cursor.h"

#include <utility>

#include "store/engine/btree_key.h"
#include "store/engine/database.h"

namespace orlax {

dbBtree readBtree(dbDatabase& db, dbRef<dbBtree> tree) {
  const auto record = db.readRecord<dbBtree>(tree.oid);
  const bool rootIsSound = record.height == 0 ? record.root == 0 : record.root >= kFirstObjectId;
  // The limit on the height also keeps every index into path_ within its array.
  if (record.kind != dbBtree::kKind || record.height > dbBtree::kMaxHeight || !rootIsSound) {
    db.damaged();
  }
  return record;
}

dbBtreeCursor::dbBtreeCursor(dbDatabase& db, dbRef<dbBtree> tree, const dbKeyBound& low)
    : db_(db), tree_(readBtree(db, tree)) {
  const std::string_view prefix = low.prefix;
  if (tree_.height == 0) {
    path_[0] = {};
  } else if (low.inclusive) {
    // With keys aa, ab, abc, b and the prefix ab, an inclusive bound stops at 1, an exclusive one
    // at 3.
    descend(tree_.root, tree_.height - 1, [prefix](auto key) { return keyLess(key, prefix); });
  } else {
    descend(tree_.root, tree_.height - 1, [prefix](auto key) { return !keyBeyond(key, prefix); });
  }
}

template <class Predicate>
void dbBtreeCursor::descend(oid_t page, uint32_t level, Predicate before) {
  for (;; --level) {
    dbReadPin pin = db_.readPage(page);
    const dbBtreeNode node(db_, pin.as<dbBtreePage>(), level == 0);
    if (level == 0) node.prefetch();
    path_[level] = {page, node.partitionPoint(before)};
    if (level == 0) {
      pin_ = std::move(pin);
      leaf_ = node;
      return;
    }
    page = node.child(path_[level].position);
  }
}

// Climbs to the lowest level that has a child further right. In a tree of height 3, if level 1
// stands on its last child, level 2 moves on one child and the descent sets levels 1 and 0 anew.
bool dbBtreeCursor::nextLeaf() {
  for (uint32_t level = 1; level < tree_.height; ++level) {
    dbBtreeStep& step = path_[level];
    const dbReadPin pin = db_.readPage(step.page);
    const dbBtreeNode node(db_, pin.as<dbBtreePage>(), false);
    if (step.position < node.keyCount()) {
      stepToLeaf(node.child(++step.position), level - 1);
      return true;
    }
  }
  return false;
}

// Goes to the first leaf below `page`. Damaged inner pages can lead to one leaf again and again,
// which shows as keys out of order, or at the latest as more leaves than there can be.
void dbBtreeCursor::stepToLeaf(oid_t page, uint32_t level) {
  // Keeps the old leaf pinned while descend replaces pin_, because `passed` points into it.
  const dbReadPin previous = std::move(pin_);
  const std::string_view passed = leaf_.key(leaf_.keyCount() - 1);
  descend(page, level, [](std::string_view) { return false; });

  const bool ascends = tree_.unique ? keyLess(passed, key()) : !keyLess(key(), passed);
  if (!ascends || ++leavesPassed_ >= db_.workingRoot().size / kPageSize) db_.damaged();
}

}  // namespace orlax
