// Random work on a unique tree and on one with duplicates, checked against std::multimap.

#include <algorithm>
#include <map>
#include <random>

#include "tests/store/engine/btree_fixture.h"
#include "tests/store/engine/space_audit.h"

namespace orlax::test {
namespace {

using Model = std::multimap<std::string, oid_t>;

// The model is what the tree should hold now, and committed is what it should hold after a
// rollback.
struct Index {
  bool unique;
  Tree tree{};
  Model model{};
  Model committed{};
};

// Only as many bytes as the bound has are compared. With the bound "ab", the key "abc" counts as
// equal: an inclusive bound admits it, an exclusive one refuses it. An empty inclusive bound
// therefore admits every key.
bool inRange(const std::string& key, const dbKeyRange& range) {
  const int low = key.compare(0, range.low.prefix.size(), range.low.prefix);
  const int high = key.compare(0, range.high.prefix.size(), range.high.prefix);
  return (range.low.inclusive ? low >= 0 : low > 0) &&
         (range.high.inclusive ? high <= 0 : high < 0);
}

struct Workload {
  uint32_t seed;
  std::vector<std::pair<size_t, size_t>> lengths;  // a key's length is from one of these ranges
};

// Gives the tests names that stay the same from run to run.
void PrintTo(const Workload& workload, std::ostream* out) {
  *out << "keys of";
  for (const auto& [shortest, longest] : workload.lengths)
    *out << ' ' << shortest << '-' << longest;
}

class BtreeRandom : public BtreeFixture, public testing::WithParamInterface<Workload> {
 protected:
  // The bound must not be 0.
  uint32_t below(size_t bound) { return random() % bound; }

  // Few distinct bytes, at both ends of the key: shared prefixes and equal keys are common.
  std::string newKey() {
    const auto [shortest, longest] = GetParam().lengths[below(GetParam().lengths.size())];
    std::string key(shortest + below(longest - shortest + 1), 'k');
    for (size_t i = 0; i < std::min<size_t>(key.size(), 5); ++i) {
      // Zero bytes and bytes from 0x80 up show whether keys are compared by length and as
      // unsigned. In keys shorter than ten bytes the two ends overlap, and the later write wins.
      key[i] = "\0a\x80\xFF"[below(4)];
      key[key.size() - 1 - i] = "\0a\x80\xFF"[below(4)];
    }
    return key;
  }

  // A key that the index holds, `percent` times in a hundred.
  std::string someKey(const Index& index, uint32_t percent) {
    std::string key = newKey();
    // Takes the first held key that is not less than the new one. If there is none, the new key is
    // used whatever the percentage.
    const auto near = index.model.lower_bound(key);
    return near != index.model.end() && below(100) < percent ? near->first : key;
  }

  void insert(Index& index) {
    const std::string key = someKey(index, 20);
    // With only three ids, a key often comes again with the same id.
    const oid_t id = 1 + below(3);
    const bool admitted = !index.unique || !index.model.contains(key);
    ASSERT_EQ(dbBtree::insert(db, index.tree, key, id), admitted);
    // The hint places the item before its equals, so the newest duplicate comes first. find and
    // itemsOf are compared with that order.
    if (admitted) index.model.emplace_hint(index.model.lower_bound(key), key, id);
  }

  void remove(Index& index) {
    const std::string key = someKey(index, 95);
    const auto [first, last] = index.model.equal_range(key);
    // In the unique tree the id is 0 seven times in eight, which matches whatever id the key has.
    // Otherwise it is half the time that of the first match, if there is one, and else a random
    // one that may not be there.
    const oid_t id = index.unique && below(8)    ? 0
                     : first != last && below(2) ? first->second
                                                 : 1 + below(3);
    const auto item = std::find_if(first, last, [&](auto& at) { return !id || at.second == id; });
    ASSERT_EQ(dbBtree::remove(db, index.tree, key, id), item != last);
    if (item != last) index.model.erase(item);
  }

  void find(const Index& index) {
    const std::string key = someKey(index, 70);
    const auto [first, last] = index.model.equal_range(key);
    ASSERT_EQ(dbBtree::find(db, index.tree, key),
              first == last ? std::nullopt : std::optional(first->second));
  }

  void search(const Index& index) {
    // Half the time the low bound is cut to at most six bytes. The high bound is the same as the
    // low one half the time, which makes a search by prefix; otherwise the range may be empty or
    // reversed, and then nothing is expected.
    const std::string low = someKey(index, 50).substr(0, below(2) ? below(7) : SIZE_MAX);
    const std::string high = below(2) ? low : someKey(index, 50).substr(0, below(7));
    const dbKeyRange range{{low, below(4) > 0}, {high, below(4) > 0}};
    Items expected;
    for (const auto& item : index.model) {
      if (inRange(item.first, range)) expected.push_back(item);
    }
    ASSERT_TRUE(itemsOf(index.tree, range) == expected);
  }

  void work(uint32_t insertPercent) {
    // A failed ASSERT only leaves the function it stands in, so the loop has to look for failures
    // itself.
    for (int step = 0; step < 500 && !HasFailure(); ++step) {
      Index& index = indexes[below(2)];
      below(100) < insertPercent ? insert(index) : remove(index);
      if (step % 4 == 0) find(index);
      if (step % 100 == 0) search(index);
    }
  }

  void endTransaction() {
    const uint32_t choice = below(10);
    // Of ten choices, 0 purges a tree and rolls that back, 1 and 2 roll back, 3 to 8 commit, and 9
    // closes and reopens the store, which must keep the work as a commit does.
    const bool keep = choice >= 3;
    if (choice == 0) dbBtree::purge(db, indexes[below(2)].tree);
    if (choice == 9) {
      db.close();
      ASSERT_TRUE(db.open(directory.path("store")));
    } else {
      keep ? db.commit() : db.rollback();
    }
    for (Index& index : indexes) {
      keep ? index.committed = index.model : index.model = index.committed;
      ASSERT_TRUE(itemsOf(index.tree) == Items(index.model.begin(), index.model.end()));
    }
  }

  size_t objectsOfTrees() {
    // The 2 stands for the records of the two trees.
    return 2 + pagesOf(indexes[0].tree).size() + pagesOf(indexes[1].tree).size();
  }

  std::mt19937 random{GetParam().seed};
  Index indexes[2] = {{true}, {false}};
};

TEST_P(BtreeRandom, AgreesWithAMapAndLeavesNoSpaceBehind) {
  const dbRootRecord start = db.workingRoot();
  for (Index& index : indexes) index.tree = dbBtree::create(db, index.unique);
  db.commit();

  const auto hasGrown = [&] { return db.workingRoot().indexSize > start.indexSize; };
  // At least 14 rounds, and more until the store's index has grown. Eight rounds in ten mostly
  // insert; the other two mostly remove.
  for (int round = 0; round < 14 || !hasGrown(); ++round) {
    ASSERT_NO_FATAL_FAILURE(work(round % 10 < 8 ? 85 : 20));
    ASSERT_NO_FATAL_FAILURE(endTransaction());
  }
  EXPECT_GT(db.workingRoot().bitmapEnd, start.bitmapEnd);
  EXPECT_EQ(auditSpace(db), objectsOfTrees());

  // Almost only removals now, until the unique tree is nearly empty, so that pages must be given
  // up. The audit then has to find exactly the objects still in use.
  while (indexes[0].model.size() > 10) {
    ASSERT_NO_FATAL_FAILURE(work(2));
    ASSERT_NO_FATAL_FAILURE(endTransaction());
  }
  EXPECT_EQ(auditSpace(db), objectsOfTrees());

  for (Index& index : indexes) dbBtree::drop(db, index.tree);
  db.commit();
  // With both trees dropped, not even their records may remain.
  EXPECT_EQ(auditSpace(db), 0);
}

// The lengths include the empty key and keys of up to 2044 bytes, alone and mixed with short ones.
// The seed is also the test's name, so it must differ between workloads.
INSTANTIATE_TEST_SUITE_P(KeyLengths, BtreeRandom,
                         testing::Values(Workload{1, {{0, 2044}}},
                                         Workload{2, {{0, 8}, {24, 24}, {2030, 2044}}},
                                         Workload{3, {{2030, 2044}}},
                                         Workload{4, {{0, 30}, {100, 400}, {1000, 1400}}}),
                         [](auto& info) { return std::to_string(info.param.seed); });

}  // namespace
}  // namespace orlax::test
