/*
 * Drives the B-tree through its static calls and checks both the answers and the way keys are laid
 * out on pages. A tree is made by create and then named by the handle it returns, while fixture
 * helpers make keys and show the stored pages and items. Key lengths are set against the 4096 byte
 * page, so that a single insert or remove tips a node over a limit. Search turns a lambda into the
 * callback of a walk, which goes on for as long as the lambda returns true.
 */
#include "store/engine/btree.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <random>

#include "tests/store/engine/btree_fixture.h"

namespace orlax::test {
namespace {

using namespace std::string_literals;
using Btree = BtreeFixture;

struct Search final : dbMySearchFunc {
  explicit Search(std::function<bool(std::string_view)> action) : action(std::move(action)) {}
  bool onMatch(std::string_view key) override { return action(key); }
  std::function<bool(std::string_view)> action;
};

TEST_F(Btree, StoresItsRecordAndPagesAsDocumented) {
  const Tree tree = dbBtree::create(db, true);
  dbBtree::insert(db, tree, "bb", 7);
  dbBtree::insert(db, tree, "a", 9);

  const auto words = db.readRecord<std::array<uint32_t, 6>>(tree.oid);
  // The second word is the record's own length: six words, 24 bytes. The third is the root page,
  // which got the id after the tree's.
  EXPECT_THAT(words, testing::ElementsAre(3, 24, tree.oid + 1, 1, 0, 1));
  const dbReadPin pin = db.readPage(words[2]);
  const std::string page(reinterpret_cast<const char*>(pin.data()), kPageSize);
  EXPECT_EQ(page.substr(0, 8), "\2\0\0\0\3\0\0\0"s);
  // An item takes 8 bytes: object, key length and key offset, the last counted from the end of the
  // 8 byte page header. For "a" it is 0x0FF5 = 4085, so the key is at 4085 + 8 = 4093. Items are
  // sorted by key, but key bytes fill the page from its end in order of insertion, so "bb" lies
  // last.
  EXPECT_EQ(page.substr(8, 16), "\11\0\0\0\1\0\xF5\x0F\7\0\0\0\2\0\xF6\x0F"s);
  EXPECT_EQ(page.substr(4093), "abb");
}

TEST_F(Btree, SplitsAFullLeafInHalvesAndShrinksBackToNothing) {
  const Tree tree = dbBtree::create(db, true);
  // An item with a 24 byte key costs 32 bytes. The 4088 bytes after the page header hold 127 of
  // them (4064), so the next insert must split.
  for (uint32_t i = 0; i < 127; ++i) dbBtree::insert(db, tree, numberedKey(i, 24), 0);
  const std::vector<oid_t> before = pagesOf(tree);
  ASSERT_EQ(before.size(), 1);

  dbBtree::insert(db, tree, numberedKey(127, 24), 0);
  const std::vector<oid_t> pages = pagesOf(tree);
  ASSERT_EQ(pages.size(), 3);
  const dbBtreePage root = pageAt(pages[0]);
  // The root repeats the largest key of the left leaf: 0 to 63 go left, 64 to 127 stay right.
  EXPECT_EQ(dbBtreeNode(db, root, false).key(0), numberedKey(63, 24));
  EXPECT_EQ(pageAt(pages[1]).nItems, 64);
  EXPECT_EQ(pageAt(pages[2]).nItems, 64);
  EXPECT_EQ(pages[2], before[0]) << "the old page keeps the larger keys";

  dbBtree::remove(db, tree, numberedKey(0, 24));
  // The 127 keys left fit in one page again, so the leaves merge and the root above them goes.
  EXPECT_EQ(pagesOf(tree).size(), 1);
  for (uint32_t i = 1; i < 128; ++i) EXPECT_TRUE(dbBtree::remove(db, tree, numberedKey(i, 24)));
  EXPECT_EQ(readBtree(db, tree).root, 0);
  EXPECT_EQ(readBtree(db, tree).height, 0);
}

TEST_F(Btree, BoundsStandForAllKeysThatBeginWithThem) {
  const Tree tree = dbBtree::create(db, true);
  // The last key comes after "b" only if bytes are compared as unsigned.
  for (const char* key : {"a", "aa", "ab", "abc", "b", "\xE9"}) dbBtree::insert(db, tree, key, 0);

  const std::pair<dbKeyRange, std::string_view> cases[] = {
      {{}, "a aa ab abc b \xE9 "},
      {dbKeyRange::startingWith("ab"), "ab abc "},
      {dbKeyRange::startingWith("abcd"), ""},
      {{{"ab", false}, {}}, "b \xE9 "},
      {{{}, {"ab", false}}, "a aa "},
      {{{"aa"}, {"b"}}, "aa ab abc b "},
      {{{"b"}, {"a"}}, ""},
  };
  for (const auto& [range, expected] : cases) {
    std::string found;
    Search search([&](std::string_view key) {
      found.append(key).append(" ");
      return true;
    });
    search.range = range;
    EXPECT_TRUE(dbBtree::traverse(db, tree, search));
    EXPECT_EQ(found, expected);
  }
}

TEST_F(Btree, SearchesNestAndCanBeEnded) {
  const Tree tree = dbBtree::create(db, true);
  for (uint32_t i = 0; i < 300; ++i) dbBtree::insert(db, tree, numberedKey(i, 2044), 0);

  // Were the paths of this deep tree pinned, these walks would not fit in the pool.
  uint32_t depth = 0;
  // Level own stops at key own * 6, so the innermost level, 49, stops at key 294 of 300. All
  // levels share depth, hence the copy in own.
  Search search([&](std::string_view key) {
    const uint32_t own = depth;
    if (key != numberedKey(own * 6, 2044)) return true;
    if (++depth < 50) {
      EXPECT_FALSE(dbBtree::traverse(db, tree, search));
    }
    // The view must still be readable after the nested walks have used the pool.
    EXPECT_EQ(key, numberedKey(own * 6, 2044));
    return false;
  });
  EXPECT_FALSE(dbBtree::traverse(db, tree, search));
  EXPECT_EQ(depth, 50);
}

TEST_F(Btree, RefusesMisuseAndRollsBack) {
  const Tree tree = dbBtree::create(db, false);
  db.commit();
  const std::string longest(2044, 'x');

  dbBtree::insert(db, tree, longest, 1);
  // A key over the limit is simply absent to find, while insert throws.
  EXPECT_EQ(dbBtree::find(db, tree, longest + 'x'), std::nullopt);
  EXPECT_EQ(thrownBy([&] { dbBtree::insert(db, tree, longest + 'x', 1); }),
            "4: Index key is too long: the limit is 2044 bytes");
  // The error undoes the whole transaction, the valid insert before it included. The tree itself
  // was committed and stays.
  EXPECT_EQ(itemsOf(tree), Items());

  dbBtree::insert(db, tree, "key", 1);
  EXPECT_FALSE(dbBtree::remove(db, tree, "key", 0));
  EXPECT_THAT(
      db.takeReports(),
      testing::EndsWith(
          "4: Associated object should be specified to perform remove from non-unique index"));
  EXPECT_EQ(itemsOf(tree), Items());
}

TEST_F(Btree, WhatFindsNothingToDoChangesNothing) {
  const Tree tree = dbBtree::create(db, true);
  dbBtree::insert(db, tree, "key", 1);
  db.commit();
  EXPECT_FALSE(dbBtree::insert(db, tree, "key", 2));
  EXPECT_FALSE(dbBtree::remove(db, tree, "key", 2));
  EXPECT_FALSE(dbBtree::remove(db, tree, "ke"));
  EXPECT_FALSE(db.isModified());
}

TEST_F(Btree, ALeafSplitsInThreeWhenNoTwoPagesHoldItsKeys) {
  const Tree tree = dbBtree::create(db, true);
  const Items items = {
      {std::string(2036, 'a'), 1}, {std::string(2044, 'b'), 2}, {std::string(2036, 'c'), 3}};
  // The first two keys fill a leaf exactly: 2 * (2036 + 8) = 4088. The third belongs between them,
  // and its 2052 bytes fit beside neither.
  for (int i : {0, 2, 1}) dbBtree::insert(db, tree, items[i].first, items[i].second);
  EXPECT_EQ(itemsOf(tree), items);
}

TEST_F(Btree, StaysShallowWithTheLongestKeysInAnyOrder) {
  constexpr uint32_t kCount = 1000;
  constexpr uint32_t kWindow = 100;
  // Converging gives 2000, 1, 1998, 3 and so on; diverging gives 1000, 1001, 998, 1003. Scattered
  // multiplies by an odd number modulo 2^32, which yields no number twice.
  const std::pair<const char*, uint32_t (*)(uint32_t)> orders[] = {
      {"ascending", [](uint32_t i) { return i; }},
      {"descending", [](uint32_t i) { return kCount - i; }},
      {"converging", [](uint32_t i) { return i % 2 ? i : 2 * kCount - i; }},
      {"diverging", [](uint32_t i) { return i % 2 ? kCount + i : kCount - i; }},
      {"scattered", [](uint32_t i) { return i * 2654435761U; }},
  };
  std::mt19937 random(1);
  for (const auto& [name, number] : orders) {
    for (const uint32_t lengths : {1, 12}) {
      SCOPED_TRACE(name + (" " + std::to_string(lengths)));
      const Tree tree = dbBtree::create(db, true);
      const auto expectShallow = [&](uint32_t keys) {
        // This allows a height of 17 for 1000 keys (14.45 + 3) and of 12 for the 100 that remain
        // (9.63 + 3).
        EXPECT_LE(readBtree(db, tree).height, 1.45 * std::log2(keys) + 3);
        EXPECT_LE(pagesOf(tree).size(), 3 * keys);
      };
      std::vector<std::string> keys;
      for (uint32_t i = 0; i < kCount; ++i) {
        // With lengths 1 the keys are all 2044 bytes, the limit; with 12 they vary from 2033 to
        // 2044.
        keys.push_back(numberedKey(number(i), 4) + std::string(2040 - random() % lengths, 'x'));
        dbBtree::insert(db, tree, keys.back(), 0);
      }
      expectShallow(kCount);
      for (uint32_t i = 0; i < kCount - kWindow; ++i)
        ASSERT_TRUE(dbBtree::remove(db, tree, keys[i]));
      expectShallow(kWindow);
      // The tree was created in this transaction, so it disappears as a whole before the next
      // round.
      db.rollback();
    }
  }
}

}  // namespace
}  // namespace orlax::test
