/*
 * These tests damage the pages or the record of a committed tree, run operations on it, and expect
 * either the error kDamaged or, for random damage, no error at all. The fixture's pagesOf gives
 * the page ids from which the constructor picks its targets. Every damage stays uncommitted, so
 * that after a rollback the tree can be compared with its intact content.
 */
#include <functional>
#include <random>

#include "tests/store/engine/btree_fixture.h"

namespace orlax::test {
namespace {

constexpr uint32_t kKeys = 400;

// Keys of 300 bytes leave room for few in a page, so 400 of them are enough for three levels.
std::string keyNumber(uint32_t number) { return numberedKey(number, 300); }

// A committed tree of three levels. The damage is done in a transaction, so each error undoes it.
class BtreeDamage : public BtreeFixture {
 protected:
  BtreeDamage() {
    for (uint32_t i = 0; i < kKeys; ++i) dbBtree::insert(db, tree, keyNumber(i), i + 1);
    db.commit();
    pages = pagesOf(tree);
    root = pages[0];
    // pagesOf lists level by level, so pages[1] is the root's first child. Its own first child is
    // a leaf only because the tree has three levels.
    firstLeaf = pageAt(pages[1]).items[0].id;
  }

  template <class Change>
  void changePage(oid_t id, Change change) {
    change(db.updatePage(id).as<dbBtreePage>());
  }

  template <class Change>
  void changeRecord(Change change) {
    // The change is made to a copy of the record, which is then written back whole.
    auto record = db.readRecord<dbBtree>(tree.oid);
    change(record);
    db.rewriteObject(tree.oid, recordBytes(record));
  }

  // Makes every child of the inner pages on the left edge lead to the first leaf.
  void repeatFirstLeaf() {
    for (oid_t id : {root, pages[1]}) {
      changePage(id, [](auto& page) {
        // With 400 equal children on each of two levels, a walk that did not notice would visit
        // the first leaf 160,000 times. The short key lets that many entries fit.
        const std::vector<dbBtreeEntry> children(400, {page.items[0].id, "z"});
        page.assign(children, false);
      });
    }
  }

  // Initialized before the constructor's body, with the store that BtreeFixture has already
  // opened.
  const Tree tree = dbBtree::create(db, true);
  std::vector<oid_t> pages;
  oid_t root;
  oid_t firstLeaf;
};

TEST_F(BtreeDamage, WhatCanBeSeenIsAnErrorForEveryOperation) {
  // These helpers only build a function; the damage happens when the loop calls it. The change is
  // captured by copy because the helper's parameter is gone by then.
  const auto inLeaf = [&](auto change) { return [=, this] { changePage(firstLeaf, change); }; };
  const auto inRecord = [&](auto change) { return [=, this] { changeRecord(change); }; };
  const auto firstChild = [&](oid_t id) {
    return [=, this] { changePage(root, [=](auto& page) { page.items[0].id = id; }); };
  };
  const std::pair<const char*, std::function<void()>> damages[] = {
      {"zeroed leaf", inLeaf([](auto& page) { page = {}; })},
      {"zeroed inner page", [&] { changePage(root, [](auto& page) { page = {}; }); }},
      {"too many items", inLeaf([](auto& page) { page.nItems = 512; })},
      {"negative count", inLeaf([](auto& page) { page.nItems = -1; })},
      {"negative size", inLeaf([](auto& page) { page.size = -8; })},
      {"key past the page", inLeaf([](auto& page) { page.items[0].keyOffset = 4000; })},
      {"child is a bitmap page", firstChild(kFirstBitmapId)},
      {"child is a record", firstChild(tree.oid)},
      {"child is unknown", firstChild(1 << 30)},
      {"too high", inRecord([](auto& record) { record.height = 1000; })},
      {"root without height", inRecord([](auto& record) { record.height = 0; })},
      {"height without root", inRecord([](auto& record) { record.root = 0; })},
      {"not a tree", inRecord([](auto& record) { record.kind = 4100; })},
  };
  // Each operation passes the root and the first leaf, where the pages are damaged: key 0 is the
  // smallest, the empty key sorts before it, and itemsOf reads everything.
  const std::function<void()> operations[] = {
      [&] { dbBtree::find(db, tree, keyNumber(0)); },
      [&] { dbBtree::insert(db, tree, "", 1); },
      [&] { dbBtree::remove(db, tree, keyNumber(0)); },
      [&] { itemsOf(tree); },
  };
  for (const auto& [name, damage] : damages) {
    for (const auto& operation : operations) {
      // The damage is done anew for each operation, as the rollback has taken the last one back.
      damage();
      EXPECT_EQ(thrownBy(operation), kDamaged) << name;
      db.rollback();
    }
  }
  EXPECT_EQ(itemsOf(tree).size(), kKeys);
}

TEST_F(BtreeDamage, PagesReachedTwiceEndTheWalk) {
  repeatFirstLeaf();
  EXPECT_EQ(thrownBy([&] { itemsOf(tree); }), kDamaged);

  // The error before has undone the damage, so it is laid on again.
  repeatFirstLeaf();
  EXPECT_EQ(thrownBy([&] { dbBtree::purge(db, tree); }), kDamaged);

  // One key over and over is in order where duplicates are allowed.
  repeatFirstLeaf();
  changePage(firstLeaf, [](auto& page) { page.nItems = 1; });
  changeRecord([](auto& record) { record.unique = 0; });
  // Key 0 was inserted with id 1, so the search for id 2 finds no match and goes on from one copy
  // of the leaf to the next.
  EXPECT_EQ(thrownBy([&] { dbBtree::remove(db, tree, keyNumber(0), 2); }), kDamaged);

  // The root now leads to itself, and the greatest height allowed keeps the descent going as long
  // as possible.
  changePage(root, [&](auto& page) { page.items[0].id = root; });
  changeRecord([](auto& record) { record.height = dbBtree::kMaxHeight; });
  EXPECT_EQ(thrownBy([&] { dbBtree::purge(db, tree); }), kDamaged);
}

// A size that leaves a key out of the key area would have a change in place overwrite that key,
// or move the others past it, and commit the loss.
TEST_F(BtreeDamage, AKeyOutsideTheKeyAreaIsNoPlaceForAChange) {
  const Items intact = itemsOf(tree);
  const std::function<void()> changes[] = {
      [&] { dbBtree::insert(db, tree, "!", 1); },  // before every other key, in the first leaf
      [&] { dbBtree::remove(db, tree, keyNumber(0)); },
  };
  for (const auto& change : changes) {
    // 300 bytes is the length of one key.
    changePage(firstLeaf, [](auto& page) { page.size -= 300; });
    EXPECT_EQ(thrownBy(change), kDamaged);
    db.rollback();
  }
  EXPECT_TRUE(itemsOf(tree) == intact);
}

// A write outside a page would show in the committed pages that the pool holds beside it.
TEST_F(BtreeDamage, RandomDamageIsSurvived) {
  const Items intact = itemsOf(tree);
  // The fixed seed makes a failing round, whose number is printed, repeatable.
  std::mt19937 random(1);
  for (int round = 0; round < 600; ++round) {
    // Odd rounds choose among the first ten pages, which are the root and those nearest to it in
    // level order; even rounds choose among all.
    const oid_t victim = pages[random() % (round % 2 ? 10 : pages.size())];
    changePage(victim, [&](dbBtreePage& page) {
      // An inner page has one child more than nItems, so that last item can be hit too.
      dbBtreePage::Item& item = page.items[random() % (page.nItems + 1)];
      switch (random() % 5) {
        case 0:
          page.nItems = random() % 40;
          break;
        case 1:
          page.size = random() % 4100;
          break;
        case 2:
          item.id = pages[random() % pages.size()];
          break;
        case 3:
          item.keyOffset = random() % 4100;
          break;
        default:
          // The old keyOffset is read before the item is replaced, and it or 0 becomes the third
          // field.
          item = {item.id, uint16_t(random() % 4100), uint16_t(random() % 2 * item.keyOffset)};
      }
    });
    const std::string error = thrownBy([&] {
      for (uint32_t i = 0; i < kKeys; ++i) {
        if (round % 3 == 0) dbBtree::insert(db, tree, keyNumber(i) + "more", 1);
        // 7 and 400 have no common factor, so every key is removed once, in scattered order: 0, 7,
        // 14 and, after 399, 6.
        if (round % 3 == 1) dbBtree::remove(db, tree, keyNumber(i * 7 % kKeys));
      }
      itemsOf(tree);
      dbBtree::drop(db, tree);
    });
    // Damage may go unnoticed, for instance when a value is replaced by itself, so no error is
    // also accepted.
    ASSERT_TRUE(error.empty() || error == kDamaged) << round << ": " << error;
    db.rollback();
    ASSERT_TRUE(itemsOf(tree) == intact) << round;
  }
}

}  // namespace
}  // namespace orlax::test
