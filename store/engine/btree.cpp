/*
 * Carries out the operations on stored trees. A cursor finds the place and records the path to it;
 * insert and remove then try to change the leaf alone, and hand the same path to the balancer when
 * the leaf would overflow, underflow or become empty. Changes within a leaf leave the root and the
 * height as they are, so the tree's record needs no rewriting for them.
 */
#include "store/engine/btree.h"

#include "store/engine/btree_balance.h"
#include "store/engine/btree_cursor.h"
#include "store/engine/btree_iterator.h"
#include "store/engine/database.h"

namespace orlax {
namespace {

// The two common changes, which stay within the cursor's leaf. They return false, having changed
// nothing, when the balancer is needed. The leaf is checked anew because making it private moves
// it, and in a store with a damaged bitmap may overwrite it.

bool insertInLeaf(dbDatabase& db, const dbBtreeStep& step, const dbBtreeEntry& entry) {
  const dbWritePin pin = db.updatePage(step.page);
  dbBtreePage& leaf = pin.as<dbBtreePage>();
  // A position equal to the key count is valid here, as it appends after the last key; a removal
  // needs an existing item.
  if (step.position > dbBtreeNode(db, leaf, true).keyCount()) db.damaged();
  if (!leaf.hasRoomFor(entry.key)) return false;
  if (!leaf.keysInKeyArea()) db.damaged();
  leaf.insertAt(step.position, entry);
  return true;
}

bool removeFromLeaf(dbDatabase& db, const dbBtreeStep& step, bool isRoot) {
  const dbWritePin pin = db.updatePage(step.page);
  dbBtreePage& leaf = pin.as<dbBtreePage>();
  if (step.position >= dbBtreeNode(db, leaf, true).keyCount()) db.damaged();
  if (!leaf.keysInKeyArea()) db.damaged();
  const dbBtreePage::Item item = leaf.items[step.position];

  const size_t remaining = leaf.space(true) - sizeof item - item.keyLength;
  // Removing the last item would leave an empty leaf, even in the root, and the tree must then
  // lose that page. Otherwise a root may be as sparse as it likes.
  if (leaf.nItems == 1 || (!isRoot && dbBtreePage::underflows(remaining))) return false;
  leaf.removeAt(step.position);
  return true;
}

// A page that damage has put in two places is found to be free at the second.
void freePages(dbDatabase& db, oid_t page, uint32_t level) {
  for (uint32_t position = 0; level > 0; ++position) {
    dbReadPin pin = db.readPage(page);
    const dbBtreeNode node(db, pin.as<dbBtreePage>(), false);
    // An inner page has one child more than it has keys: with 2 keys, positions 0, 1 and 2 are
    // visited.
    if (position > node.keyCount()) break;
    const oid_t child = node.child(position);
    // The pin is dropped before descending, so pins do not pile up with the depth; the page is
    // read again for its next child. It is freed only after its last child.
    pin.reset();
    freePages(db, child, level - 1);
  }
  db.freePage(page);
}

}  // namespace

dbRef<dbBtree> dbBtree::create(dbDatabase& db, bool unique) {
  return {db.allocateObject(recordBytes(dbBtree{.unique = unique}))};
}

bool dbBtree::insert(dbDatabase& db, dbRef<dbBtree> tree, std::string_view key, oid_t id) {
  if (key.size() > kMaxKeyLength) {
    db.fatalError(kIndexMisuseError, "Index key is too long: the limit is 2044 bytes");
  }
  dbBtreeCursor cursor(db, tree, {key});
  if (cursor.tree().unique && cursor.reachKey(key)) return false;

  // The recorded path is enough from here on, and the leaf may move when it is made private.
  cursor.release();
  // A tree of height 0 has no leaf to try, so the height is tested before the path is used; the
  // balancer then makes the first page.
  if (cursor.tree().height == 0 || !insertInLeaf(db, cursor.path()[0], {id, key})) {
    dbBtreeBalancer(db, tree, cursor).insert({id, key});
  }
  return true;
}

bool dbBtree::remove(dbDatabase& db, dbRef<dbBtree> tree, std::string_view key, oid_t id) {
  dbBtreeCursor cursor(db, tree, {key});
  if (id == 0 && !cursor.tree().unique) {
    db.handleError(kIndexMisuseError,
                   "Associated object should be specified to perform remove from non-unique index",
                   nullptr);
    return false;
  }
  // Equal keys may carry different ids. If a key has the ids 7, 9 and 4, removing 9 advances once;
  // an id that is not there ends the walk when the key no longer matches.
  for (;; cursor.advance()) {
    if (!cursor.reachKey(key)) return false;
    if (id == 0 || cursor.id() == id) break;
  }

  cursor.release();
  if (!removeFromLeaf(db, cursor.path()[0], cursor.tree().height == 1)) {
    dbBtreeBalancer(db, tree, cursor).remove();
  }
  return true;
}

std::optional<oid_t> dbBtree::find(dbDatabase& db, dbRef<dbBtree> tree, std::string_view key) {
  dbBtreeCursor cursor(db, tree, {key});
  if (!cursor.reachKey(key)) return std::nullopt;
  return cursor.id();
}

bool dbBtree::traverse(dbDatabase& db, dbRef<dbBtree> tree, dbMySearchFunc& search) {
  for (dbBtreeIterator item(db, tree, search.range); item.valid(); item.next()) {
    if (!search.onMatch(item.key())) return false;
  }
  return true;
}

void dbBtree::purge(dbDatabase& db, dbRef<dbBtree> tree) {
  const dbBtree record = readBtree(db, tree);
  if (record.height == 0) return;
  // Levels count from 0 at the leaves, so the root of a tree of height 3 is at level 2.
  freePages(db, record.root, record.height - 1);
  // The defaults reset root and height to 0; only uniqueness has to be carried over.
  db.rewriteObject(tree.oid, recordBytes(dbBtree{.unique = record.unique}));
}

void dbBtree::drop(dbDatabase& db, dbRef<dbBtree> tree) {
  // The pages are found through the record, so they go first.
  purge(db, tree);
  db.freeObject(tree.oid);
}

}  // namespace orlax
