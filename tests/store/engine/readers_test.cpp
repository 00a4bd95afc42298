// Readers beside a writer, on a pool so small that they keep evicting each other's pages.

#include <thread>

#include "store/engine/btree.h"
#include "store/engine/monitor.h"
#include "tests/store/engine/memory_disk.h"
#include "tests/store/engine/test_store.h"

namespace orlax::test {
namespace {

constexpr uint32_t kKeys = 1500;

// Texts of one key differ between editions only in the filling, so a stale or mixed text fails the
// comparison.
std::string textFor(uint32_t key, uint32_t edition) {
  return std::to_string(key) + std::string(500, static_cast<char>(edition));
}

TEST(Readers, SeeWholeCommitsOnly) {
  MemoryDisk disk;
  TestStore db;
  dbMonitor monitor;
  ASSERT_TRUE(db.open(disk.file()));
  dbRef<dbBtree> tree = dbBtree::create(db, true);
  for (uint32_t key = 0; key < kKeys; ++key) {
    dbBtree::insert(db, tree, std::to_string(key), db.add(textFor(key, 0)));
  }
  db.commit();
  auto idOf = [&](uint32_t key) { return dbBtree::find(db, tree, std::to_string(key)).value(); };

  // Not atomic: it is written only under the exclusive guard and read only under the shared one.
  uint32_t edition = 0;
  std::atomic<int> visits = 0;
  // Declared last, so the threads are stopped and joined before anything they use is destroyed.
  std::vector<std::jthread> readers;
  // More than the pool has lanes.
  for (int seed = 0; seed < 20; ++seed) {
    readers.emplace_back([&, seed](const std::stop_token& stop) {
      for (std::mt19937 random(seed); !stop.stop_requested(); ++visits) {
        auto guard = dbMonitorGuard::shared(monitor);
        for (int i = 0; i < 50; ++i) {
          uint32_t key = random() % kKeys;
          EXPECT_TRUE(db.text(idOf(key)) == textFor(key, edition));
        }
      }
    });
  }

  for (uint32_t round = 1; round <= 12 && !HasFailure(); ++round) {
    // Waits, without holding the guard, until readers have finished 100 more visits, so that each
    // state is really read.
    for (int enough = visits + 100; visits < enough;) std::this_thread::yield();
    auto guard = dbMonitorGuard::exclusive(monitor);
    for (uint32_t key = 0; key < kKeys; ++key) db.change(idOf(key), textFor(key, round));
    // After round 3 the readers must still find edition 2.
    if (round % 3 == 0) {
      db.rollback();
      continue;
    }
    db.commit();
    edition = round;
    // Reopening happens under the exclusive guard, so no reader meets a closed store.
    if (round % 3 == 1) {
      db.close();
      db.open(disk.file());
    }
  }
}

}  // namespace
}  // namespace orlax::test
