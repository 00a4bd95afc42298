/*
 * A base for the tests of B-trees, which opens a new store in a scratch directory. itemsOf reads a
 * tree through its iterator, as a user would, while pageAt and pagesOf look at the pages beneath
 * it.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "store/engine/btree_iterator.h"
#include "tests/harness/scratch_directory.h"
#include "tests/store/engine/test_store.h"

namespace orlax::test {

using Tree = dbRef<dbBtree>;
using Items = std::vector<std::pair<std::string, oid_t>>;

// A key of `length` bytes that orders as its number does; only the last four bytes differ.
inline std::string numberedKey(uint32_t number, size_t length) {
  std::string key(length - 4, 'k');
  // The highest byte goes first, so that comparing bytes compares numbers: 258 ends in 0, 0, 1, 2.
  // The length must be at least 4.
  for (int shift = 24; shift >= 0; shift -= 8) key += static_cast<char>(number >> shift);
  return key;
}

class BtreeFixture : public testing::Test {
 protected:
  BtreeFixture() { EXPECT_TRUE(db.open(directory.path("store"))); }

  Items itemsOf(Tree tree, const dbKeyRange& range = {}) {
    Items items;
    for (dbBtreeIterator item(db, tree, range); item.valid(); item.next()) {
      items.emplace_back(item.key(), item.id());
    }
    return items;
  }

  dbBtreePage pageAt(oid_t id) { return db.readPage(id).as<dbBtreePage>(); }

  // The ids of the tree's pages, the root first.
  std::vector<oid_t> pagesOf(Tree tree) {
    const dbBtree record = readBtree(db, tree);
    // A tree of height 0 has no root page, so the list stays empty.
    std::vector<oid_t> pages(record.height ? 1 : 0, record.root);
    size_t next = 0;
    for (uint32_t level = record.height; level > 1; --level) {
      // One pass expands one level. The end is fixed beforehand because the children are appended
      // to the same list; leaves are listed but not read.
      for (const size_t end = pages.size(); next < end; ++next) {
        const dbBtreePage page = pageAt(pages[next]);
        for (uint32_t i = 0; i <= page.nItems; ++i) pages.push_back(page.items[i].id);
      }
    }
    return pages;
  }

  // Declared before the store, so that the store is destroyed first and its directory only
  // afterwards.
  ScratchDirectory directory;
  TestStore db;
};

}  // namespace orlax::test
