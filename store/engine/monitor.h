// The store lock: many readers or one writer.
//
// - Writers are preferred: no reader gets in while a writer holds the lock or waits for it.
// - The lock is not counted. Asking again for a hold that the thread has does nothing, and the
//   first unlock ends the hold.
// - A thread's hold is recorded in its dbThreadContext, so a thread uses one monitor at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orlax {

class dbMonitor {
 public:
  // A thread that holds the lock exclusively keeps that hold.
  void lockShared();

  // A shared holder gives its hold up first, so the store may change before this returns.
  void lockExclusive();

  // Ends the calling thread's hold, if it has one.
  void unlock();

 private:
  static constexpr uint32_t kClosedToReaders = 1U << 31;

  bool tryEnterAsReader();
  void leaveAsReader();
  void leaveAsWriter();

  // The number of readers, plus kClosedToReaders while a writer holds the lock or waits for it.
  // Readers touch nothing else until a writer comes.
  std::atomic<uint32_t> state_ = 0;

  std::mutex mutex_;  // guards the tickets and every change of kClosedToReaders
  std::condition_variable readersTurn_;
  std::condition_variable writersTurn_;
  uint64_t nextTicket_ = 0;  // writers are served in the order in which they came
  uint64_t servedTicket_ = 0;
};

// Takes the lock, and ends the thread's hold at the end of the scope:
//
//   auto guard = dbMonitorGuard::shared(monitor);
class [[nodiscard]] dbMonitorGuard {
 public:
  static dbMonitorGuard shared(dbMonitor& monitor) {
    monitor.lockShared();
    return dbMonitorGuard(monitor);
  }
  static dbMonitorGuard exclusive(dbMonitor& monitor) {
    monitor.lockExclusive();
    return dbMonitorGuard(monitor);
  }

  dbMonitorGuard(const dbMonitorGuard&) = delete;
  dbMonitorGuard& operator=(const dbMonitorGuard&) = delete;
  ~dbMonitorGuard() { monitor_.unlock(); }

 private:
  explicit dbMonitorGuard(dbMonitor& monitor) : monitor_(monitor) {}

  dbMonitor& monitor_;
};

}  // namespace orlax
