// The store's indexes: B-trees from byte-string keys to object ids.
//
// - Keys are ordered by unsigned bytes, a key before its extensions.
// - Changes belong to the open transaction and need the exclusive store lock; searches need
//   either hold.
// - A tree must not be changed while it is walked. Other trees may be.
// - Damage that a search or a change comes across is a fatal error of class 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "store/engine/db_ref.h"

namespace orlax {

class dbDatabase;

// One end of a range. Only as many bytes are compared as the bound has, so it stands for every
// key that begins with it; the default, empty and inclusive, admits all keys.
struct dbKeyBound {
  std::string_view prefix;
  bool inclusive = true;
};

// The bytes of the bounds are the caller's, and stay as they are until the walk is over.
struct dbKeyRange {
  dbKeyBound low;
  dbKeyBound high;

  static dbKeyRange startingWith(std::string_view prefix) { return {{prefix}, {prefix}}; }
};

// A range search: the range, and what to do with each key in it.
class dbMySearchFunc {
 public:
  // Returns false to end the walk. May start other searches. `key` points into a pinned page, at
  // any alignment, and is valid during the call.
  virtual bool onMatch(std::string_view key) = 0;

  dbKeyRange range;

 protected:
  ~dbMySearchFunc() = default;
};

// The stored record of a tree, and the operations on trees.
struct dbBtree {
  static constexpr uint32_t kKind = 3;
  static constexpr size_t kMaxKeyLength = 2044;
  // Even with the longest keys, a tree that fills the store stays well below this.
  static constexpr uint32_t kMaxHeight = 40;

  static dbRef<dbBtree> create(dbDatabase& db, bool unique);

  // Returns false, and changes nothing, when a unique tree holds the key already. A key longer
  // than kMaxKeyLength is a fatal error of class 4.
  static bool insert(dbDatabase& db, dbRef<dbBtree> tree, std::string_view key, oid_t id);

  // Removes the first item with this key and id, and tells whether there was one. The id 0 matches
  // any item of a unique tree; on other trees it is reported as an error of class 4.
  static bool remove(dbDatabase& db, dbRef<dbBtree> tree, std::string_view key, oid_t id = 0);

  // The id of the first item with exactly this key.
  static std::optional<oid_t> find(dbDatabase& db, dbRef<dbBtree> tree, std::string_view key);

  // Hands the keys of the search's range to its onMatch in ascending order, keeping one page
  // pinned. Returns false if onMatch ended the walk.
  static bool traverse(dbDatabase& db, dbRef<dbBtree> tree, dbMySearchFunc& search);

  // Frees the pages; the tree is then empty.
  static void purge(dbDatabase& db, dbRef<dbBtree> tree);

  // Frees the pages, the record and its id.
  static void drop(dbDatabase& db, dbRef<dbBtree> tree);

  uint32_t kind = kKind;
  uint32_t length = 24;
  oid_t root = 0;       // 0 in an empty tree
  uint32_t height = 0;  // 0 in an empty tree, 1 when the root is a leaf
  uint32_t unused = 0;
  uint32_t unique = 0;
};
static_assert(sizeof(dbBtree) == 24);

}  // namespace orlax
