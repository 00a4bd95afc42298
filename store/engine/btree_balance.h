// The changes of a tree that do not stay within one leaf: splits, merges and new roots.
//
// They all work alike. The wanted content of a page is drawn up as a run of entries; a neighbour's
// entries join it if need be; the run is cut into as many pages as it takes, from none to several;
// and the entries for those pages make the wanted content of the parent. So no mix of key lengths
// can overfill a page, and one page is pinned at a time.
#pragma once

#include <cstdint>
#include <forward_list>
#include <span>
#include <vector>

#include "store/engine/btree_cursor.h"

namespace orlax {

// Makes one change, at the place of a cursor that has been released.
class dbBtreeBalancer {
 public:
  dbBtreeBalancer(dbDatabase& db, dbRef<dbBtree> tree, const dbBtreeCursor& cursor)
      : db_(db), id_(tree), tree_(cursor.tree()), path_(cursor.path()) {}

  void insert(const dbBtreeEntry& entry);
  void remove();

 private:
  using Entries = std::vector<dbBtreeEntry>;
  using Run = std::span<const dbBtreeEntry>;

  Entries read(oid_t page, uint32_t level);
  void write(oid_t page, Run entries, uint32_t level);

  void settle(Entries entries, bool mergeUnderfull);
  Entries repartition(Entries entries, uint32_t level, bool withNeighbour);
  Entries distribute(Run entries, uint32_t level, std::vector<oid_t> pages);
  void settleRoot(Entries entries);

  dbDatabase& db_;
  dbRef<dbBtree> id_;
  dbBtree tree_;
  const dbBtreePath& path_;
  std::forward_list<dbBtreePage> copies_;  // of the pages read; the entries' keys point into them
};

}  // namespace orlax
