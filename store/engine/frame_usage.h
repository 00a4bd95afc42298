// Which frames of the page pool are pinned, and when each was last released.
//
// All readers pin the same few pages, so one counter for each frame would bounce between their
// cores. Instead every thread writes to a lane of its own, and only an eviction looks across them.
//
// - Time is logical. It orders the releases of one thread exactly, and those of different threads
//   across a synchronizeClocks or else to within kTicksPerSync releases.
// - Threads beyond kLanes share lanes, which is slower but just as safe.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/virtual_memory.h"

namespace orlax {

class dbFrameUsage {
 public:
  // One frame as one lane sees it.
  struct Use {
    std::atomic<uint32_t> pins;
    std::atomic<uint64_t> releasedAt;
  };

  struct Pin {
    Use* use;
    uint32_t lane;
  };

  // Starts anew, with no frame pinned or released.
  void reset(uint32_t frames);

  // Sequentially consistent, as isPinned is: either an eviction sees the pin, or the pinning thread
  // sees that the page has been withdrawn.
  Pin pin(uint32_t frame) {
    uint32_t lane = laneOfThread();
    Use& use = at(lane, frame);
    use.pins.fetch_add(1);
    return {&use, lane};
  }

  void release(Pin pin) {
    pin.use->releasedAt.store(tick(pin.lane), std::memory_order_relaxed);
    cancel(pin);
  }

  // Takes a pin back without counting it as a use.
  static void cancel(Pin pin) { pin.use->pins.fetch_sub(1, std::memory_order_release); }

  bool isPinned(uint32_t frame) const;
  uint64_t releasedAt(uint32_t frame) const;
  void synchronizeClocks();

 private:
  static constexpr uint32_t kLanes = 16;
  static constexpr uint64_t kTicksPerSync = 1024;

  struct alignas(64) Clock {
    std::atomic<uint64_t> now = 0;
  };

  static uint32_t assignLane();
  static uint32_t lanesInUse();

  static uint32_t laneOfThread() {
    static constinit thread_local uint32_t lane = kLanes;
    if (lane == kLanes) [[unlikely]]
      lane = assignLane();
    return lane;
  }

  uint64_t tick(uint32_t lane) {
    constexpr auto kRelaxed = std::memory_order_relaxed;
    std::atomic<uint64_t>& own = laneClocks_[lane].now;
    uint64_t now = std::max(own.load(kRelaxed), sharedClock_.now.load(kRelaxed)) + 1;
    own.store(now, kRelaxed);
    if (now % kTicksPerSync == 0) sharedClock_.now.store(now, kRelaxed);
    return now;
  }

  Use& at(uint32_t lane, uint32_t frame) const {
    return reinterpret_cast<Use*>(uses_.data())[size_t{lane} * frames_ + frame];
  }

  VirtualMemory uses_;
  uint32_t frames_ = 0;
  Clock sharedClock_;
  std::array<Clock, kLanes> laneClocks_;
};

}  // namespace orlax
