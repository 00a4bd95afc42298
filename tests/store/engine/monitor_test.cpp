/*
 * Checks in which order a reader-writer lock lets threads in, how repeated and upgraded holds
 * behave, and that guards release on failure. Each Caller runs a thread that asks for the lock and
 * keeps it until told to leave. Its constructor returns only when that thread has the lock or
 * sleeps, so the order of construction is the order of arrival. Sleep is read from the thread's
 * state in /proc, which ties these tests to Linux.
 */
#include "store/engine/monitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "store/support/thread_context.h"

namespace orlax {
namespace {

// A thread that asks for the lock, and keeps it until it is told to leave.
class Caller {
 public:
  // Returns once the thread has the lock or sleeps in its wait for it.
  Caller(dbMonitor& monitor, const std::function<void(dbMonitor&)>& ask)
      : thread_([this, &monitor, ask, told = leave_.get_future()] {
          // Done before asking, so that the work of a first use is not mistaken for the wait.
          dbThreadContext::current();
          // The link names the thread that reads it, so this thread must resolve it; the resulting
          // path then works from other threads too.
          status_ = "/proc" / std::filesystem::read_symlink("/proc/thread-self") / "stat";
          asking_ = true;
          ask(monitor);
          inside_ = true;
          told.wait();
          // A hold belongs to its thread, so the release has to happen here and not in leave.
          monitor.unlock();
        }) {
    while (!asking_) std::this_thread::yield();
    settle();
  }

  bool holds() const {
    settle();
    return inside_;
  }

  // Call it once for each Caller, and only when its thread has the lock or is sure to get it,
  // since the join waits for that. On return the lock has been released.
  void leave() {
    leave_.set_value();
    thread_.join();
  }

 private:
  void settle() const {
    // A thread may sleep briefly for other reasons, so five samples in a row, a millisecond apart,
    // must show it asleep. In the stat line the state letter follows the name in parentheses.
    for (int asleep = 0; !inside_ && asleep < 5;) {
      std::string line;
      std::getline(std::ifstream(status_), line);
      asleep = line.find(") S ") == std::string::npos ? 0 : asleep + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::filesystem::path status_;
  std::atomic<bool> asking_ = false;
  std::atomic<bool> inside_ = false;
  std::promise<void> leave_;
  // Declared last, because the thread uses the other members as soon as it starts.
  std::thread thread_;
};

constexpr auto kRead = &dbMonitor::lockShared;
constexpr auto kWrite = &dbMonitor::lockExclusive;

TEST(Monitor, WaitingWritersGoOneByOneBeforeLaterReaders) {
  dbMonitor monitor;
  Caller reader(monitor, kRead), otherReader(monitor, kRead);
  EXPECT_TRUE(reader.holds() && otherReader.holds());

  // The queue is now writer, reader, writer, reader. The second writer overtakes the reader that
  // came before it, and the two readers then enter together.
  Caller writer(monitor, kWrite), lateReader(monitor, kRead);
  Caller lateWriter(monitor, kWrite), lastReader(monitor, kRead);
  reader.leave();
  EXPECT_FALSE(writer.holds() || lateWriter.holds() || lateReader.holds() || lastReader.holds());

  otherReader.leave();
  EXPECT_TRUE(writer.holds());
  EXPECT_FALSE(lateWriter.holds() || lateReader.holds() || lastReader.holds());

  writer.leave();
  EXPECT_TRUE(lateWriter.holds());
  EXPECT_FALSE(lateReader.holds() || lastReader.holds());

  lateWriter.leave();
  EXPECT_TRUE(lateReader.holds() && lastReader.holds());
  lateReader.leave();
  lastReader.leave();
}

TEST(Monitor, HoldsAreNotCounted) {
  dbMonitor monitor;
  monitor.lockShared();
  // Asking for a shared hold while having the exclusive one does not weaken it, and the single
  // unlock in Caller releases all three requests.
  Caller writer(monitor, [](dbMonitor& m) {
    m.lockExclusive();
    m.lockExclusive();
    m.lockShared();
  });
  monitor.lockShared();  // does not queue behind the writer
  monitor.unlock();
  EXPECT_TRUE(writer.holds());

  monitor.unlock();  // holds nothing, and so must not release the writer's hold
  Caller reader(monitor, kRead);
  EXPECT_FALSE(reader.holds());
  writer.leave();
  EXPECT_TRUE(reader.holds());
  reader.leave();
}

TEST(Monitor, AReaderThatWantsToWriteLetsGoAndQueues) {
  dbMonitor monitor;
  monitor.lockShared();
  Caller upgrader(monitor, [](dbMonitor& m) {
    m.lockShared();
    // The shared hold is given up before the wait. Were it kept, two readers that both want to
    // write would wait for each other forever.
    m.lockExclusive();
  });
  EXPECT_FALSE(upgrader.holds());
  monitor.unlock();
  EXPECT_TRUE(upgrader.holds());

  Caller reader(monitor, kRead);
  EXPECT_FALSE(reader.holds());
  upgrader.leave();
  reader.leave();
}

TEST(Monitor, GuardsKeepWritersApartAndReleaseOnFailure) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 4000;
  dbMonitor monitor;
  // Plain integers, so that the lock alone keeps them equal and visible to the other threads.
  int writes = 0;
  int shadow = 0;

  std::vector<std::jthread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        try {
          auto guard =
              round % 4 ? dbMonitorGuard::shared(monitor) : dbMonitorGuard::exclusive(monitor);
          EXPECT_EQ(writes, shadow);
          // Readers release at the normal end of the scope, writers through the exception below. A
          // guard that kept its hold would leave the other threads waiting.
          if (round % 4) continue;
          shadow = ++writes;
          throw std::runtime_error("failure under the lock");
        } catch (const std::runtime_error&) {
        }
      }
    });
  }
  // Joins the threads, so the count is final: 4 * 4000 / 4 = 4000 writes.
  threads.clear();
  EXPECT_EQ(writes, kThreads * kRounds / 4);
}

}  // namespace
}  // namespace orlax
