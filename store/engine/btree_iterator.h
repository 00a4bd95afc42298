// An ascending walk over the items of a tree, or over those in a range:
//
//   for (dbBtreeIterator item(db, tree); item.valid(); item.next()) use(item.key(), item.id());
//
// It keeps the current leaf pinned, so it must be gone before a commit and before the store lock
// is released. The tree must not be changed while it is walked.
#pragma once

#include <string_view>

#include "store/engine/btree.h"
#include "store/engine/btree_cursor.h"
#include "store/engine/btree_key.h"

namespace orlax {

class dbBtreeIterator {
 public:
  // Stands on the first item.
  dbBtreeIterator(dbDatabase& db, dbRef<dbBtree> tree, const dbKeyRange& range = {})
      : cursor_(db, tree, range.low), high_(range.high) {
    arrive();
  }

  // False once the walk is over; the members below need it true.
  bool valid() const { return valid_; }

  // Points into the leaf, at any alignment, until the next step.
  std::string_view key() const { return key_; }
  oid_t id() const { return cursor_.id(); }

  void next() {
    cursor_.advance();
    arrive();
  }

 private:
  void arrive() {
    valid_ = false;
    if (!cursor_.reachItem()) return;
    key_ = cursor_.key();
    valid_ = high_.inclusive ? !keyBeyond(key_, high_.prefix) : keyLess(key_, high_.prefix);
  }

  dbBtreeCursor cursor_;
  dbKeyBound high_;
  std::string_view key_;
  bool valid_ = false;
};

}  // namespace orlax
