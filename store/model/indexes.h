// The B-trees of the store, seen as maps from keys to records of type T.
#pragma once

#include <string_view>
#include <vector>

#include "store/engine/btree_iterator.h"
#include "store/model/store.h"

namespace orlax {

// None when the key is not there.
template <class T>
dbRef<T> findInIndex(dbRef<dbBtree> index, std::string_view key) {
  return {dbBtree::find(theStore(), index, key).value_or(0)};
}

// A unique index that has the key keeps the entry it has.
template <class T>
void enterInIndex(dbRef<dbBtree> index, std::string_view key, dbRef<T> record) {
  dbBtree::insert(theStore(), index, key, record.oid);
}

// An entry of the key for another record stays.
template <class T>
void removeFromIndex(dbRef<dbBtree> index, std::string_view key, dbRef<T> record) {
  dbBtree::remove(theStore(), index, key, record.oid);
}

// In the order of the keys.
template <class T>
std::vector<dbRef<T>> listIndex(dbRef<dbBtree> index) {
  std::vector<dbRef<T>> records;
  for (dbBtreeIterator item(theStore(), index); item.valid(); item.next()) {
    records.push_back({item.id()});
  }
  return records;
}

inline int32_t countIndexEntries(dbRef<dbBtree> index) {
  int32_t count = 0;
  for (dbBtreeIterator item(theStore(), index); item.valid(); item.next()) ++count;
  return count;
}

}  // namespace orlax
