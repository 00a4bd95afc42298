// An ascending walk over the items of a tree, or over those in a range:
//
//   for (dbBtreeIterator item(db, tree); item.valid(); item.next()) use(item.key(), item.id());
//
// It keeps the current leaf pinned, so it must be gone before the store lock is released. The
// tree must not be changed while it is walked.
#pragma once

#include <string_view>

#include "store/engine/btree.h"

namespace orlax {

class dbBtreeIterator {
 public:
  // Stands on the first item.
  dbBtreeIterator(dbDatabase& db, dbRef<dbBtree> tree, const dbKeyRange& range = {});

  // False once the walk is over; the members below need it true.
  bool valid() const;

  // Points into the leaf, at any alignment, until the next step.
  std::string_view key() const;
  oid_t id() const;
  void next();
};

}  // namespace orlax
