/*
 * Hands threads their lanes and answers, for an eviction, questions that span all lanes in use.
 * Pinning and releasing stay in one lane, so the cost of combining them falls here.
 */
#include "store/engine/frame_usage.h"

namespace orlax {
namespace {

std::atomic<uint64_t> threadsSeen = 0;

}  // namespace

uint32_t dbFrameUsage::assignLane() { return threadsSeen++ % kLanes; }

uint32_t dbFrameUsage::lanesInUse() { return std::min<uint64_t>(threadsSeen, kLanes); }

void dbFrameUsage::reset(uint32_t frames) {
  // Rounded so that no two lanes share a cache line.
  frames_ = (frames + 7) / 8 * 8;
  uses_ = frames == 0 ? VirtualMemory() : VirtualMemory(sizeof(Use) * frames_ * kLanes);
}

bool dbFrameUsage::isPinned(uint32_t frame) const {
  // Both this count and the pins are read in sequentially consistent order; a weaker load could
  // miss a new thread's pin.
  for (uint32_t lane = 0, lanes = lanesInUse(); lane < lanes; ++lane) {
    if (at(lane, frame).pins != 0) return true;
  }
  return false;
}

uint64_t dbFrameUsage::releasedAt(uint32_t frame) const {
  uint64_t latest = 0;
  for (uint32_t lane = 0, lanes = lanesInUse(); lane < lanes; ++lane) {
    latest = std::max(latest, at(lane, frame).releasedAt.load(std::memory_order_relaxed));
  }
  return latest;
}

void dbFrameUsage::synchronizeClocks() {
  uint64_t latest = 0;
  for (const Clock& clock : laneClocks_) {
    // With lanes at 1500 and 40, the second lane's next release is stamped 1501, not 1025.
    latest = std::max(latest, clock.now.load(std::memory_order_relaxed));
  }
  sharedClock_.now.store(latest, std::memory_order_relaxed);
}

}  // namespace orlax
