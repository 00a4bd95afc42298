/*
 * Readers enter and leave by changing one atomic count, while writers queue by ticket under a
 * mutex. A writer closes the state to new readers, then waits for those inside to leave and for
 * its turn.
 */
#include "store/engine/monitor.h"

#include <utility>

#include "store/support/thread_context.h"

namespace orlax {

void dbMonitor::lockShared() {
  LockHold& hold = dbThreadContext::current().lockHold;
  if (hold != LockHold::kNone) return;
  if (!tryEnterAsReader()) {
    std::unique_lock lock(mutex_);
    readersTurn_.wait(lock, [this] { return tryEnterAsReader(); });
  }
  hold = LockHold::kShared;
}

void dbMonitor::lockExclusive() {
  LockHold& hold = dbThreadContext::current().lockHold;
  if (hold == LockHold::kExclusive) return;
  // A shared hold kept here would stay in the reader count, and the wait below would never end.
  unlock();

  std::unique_lock lock(mutex_);
  const uint64_t ticket = nextTicket_++;
  state_ |= kClosedToReaders;
  writersTurn_.wait(lock, [&] { return servedTicket_ == ticket && state_ == kClosedToReaders; });
  hold = LockHold::kExclusive;
}

void dbMonitor::unlock() {
  const LockHold hold = std::exchange(dbThreadContext::current().lockHold, LockHold::kNone);
  if (hold == LockHold::kShared) leaveAsReader();
  if (hold == LockHold::kExclusive) leaveAsWriter();
}

bool dbMonitor::tryEnterAsReader() {
  uint32_t state = state_;
  while (!(state & kClosedToReaders)) {
    if (state_.compare_exchange_weak(state, state + 1)) return true;
  }
  return false;
}

void dbMonitor::leaveAsReader() {
  if (--state_ != kClosedToReaders) return;
  // Under the mutex, or the call could fall between a writer's test and its going to sleep.
  std::lock_guard lock(mutex_);
  writersTurn_.notify_all();
}

void dbMonitor::leaveAsWriter() {
  std::lock_guard lock(mutex_);
  // If ticket 4 ends while ticket 5 waits, the state stays closed, so no reader slips in between.
  // All writers are woken because each tests for its own ticket.
  if (++servedTicket_ != nextTicket_) {
    writersTurn_.notify_all();
  } else {
    state_ = 0;
    readersTurn_.notify_all();
  }
}

}  // namespace orlax
