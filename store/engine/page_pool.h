// Cache of 4096-byte store pages, shared by all readers.
//
// - A pinned frame is never reused; of the others, the least recently released goes first.
// - A dirty frame is in the dirty list exactly once.
// - Any number of threads may pin for reading at once, and a hit takes no lock. All else requires
//   the exclusive store lock.
// - In safe mode a frame is writable only while it is pinned for writing.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <queue>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/virtual_memory.h"
#include "store/engine/error.h"
#include "store/engine/file.h"
#include "store/engine/frame_usage.h"

namespace orlax {

class dbPagePool;

// Keeps one page in memory. A pin may outlive a rollback, though what it shows is then no longer
// part of the store. It must not outlive a commit or the close.
template <class Byte>
class dbPin {
 public:
  dbPin() = default;
  dbPin(dbPin&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), pool_(other.pool_), pin_(other.pin_) {}
  dbPin& operator=(dbPin&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(pool_, other.pool_);
    std::swap(pin_, other.pin_);
    other.reset();
    return *this;
  }
  ~dbPin() { reset(); }

  void reset();
  explicit operator bool() const { return data_ != nullptr; }

  // The page's 4096 bytes. Moving the pin does not move them.
  Byte* data() const { return data_; }

  // The page as a T, const if the pin is for reading.
  template <class T>
  auto& as() const {
    static_assert(sizeof(T) <= kPageSize && std::is_trivially_copyable_v<T>);
    return *reinterpret_cast<std::conditional_t<std::is_const_v<Byte>, const T, T>*>(data_);
  }

 private:
  friend class dbPagePool;
  dbPin(Byte* data, dbPagePool* pool, dbFrameUsage::Pin pin)
      : data_(data), pool_(pool), pin_(pin) {}

  Byte* data_ = nullptr;
  dbPagePool* pool_ = nullptr;
  dbFrameUsage::Pin pin_{};
};

using dbReadPin = dbPin<const std::byte>;
using dbWritePin = dbPin<std::byte>;

class dbPagePool {
 public:
  // A smaller pool size is raised to this.
  static constexpr uint32_t kMinFrames = 64;

  explicit dbPagePool(dbErrorHandler& errors) : errors_(errors) {}

  // Pages from `fileLength` on are taken not to exist yet. False when there is not enough memory.
  bool open(dbFile& file, offs_t fileLength, uint32_t poolSize, bool safeMode);
  void close();

  // The three ways to pin the page that holds `position`. Only what was once written is ever read,
  // so a page that the file lacks is damage to a reader; to a writer it is a page of zeroes.
  dbReadPin pinForReading(offs_t position) {
    uint32_t page = position / kPageSize;
    if (uint32_t frame = frameOf(page).load(std::memory_order_relaxed)) [[likely]] {
      dbFrameUsage::Pin pin = usage_.pin(frame);
      if (frameOf(page).load() == frame) [[likely]]
        return {bytesOf(frame), this, pin};
      dbFrameUsage::cancel(pin);
    }
    return pinAfterMiss(page);
  }
  dbWritePin pinForWriting(offs_t position);
  dbWritePin pinZeroed(offs_t position);

  // Copies bytes to any position, page by page.
  void write(offs_t position, std::string_view bytes);
  void copyPage(offs_t destination, offs_t source);

  // Writes the dirty pages in ascending order, neighbours together, then flushes the file.
  void flush();

  // Forgets the dirty pages, pinned or not, without writing them.
  void discardDirtyPages() noexcept;

 private:
  template <class Byte>
  friend class dbPin;

  static constexpr uint32_t kNoPage = kMaxPages;
  static constexpr uint32_t kClean = UINT32_MAX;

  enum class Purpose { kReading, kWriting, kOverwriting };

  struct Frame {
    uint32_t page = kNoPage;
    uint32_t dirtyIndex = kClean;
    uint32_t writePins = 0;  // counted in safe mode only
  };

  // A frame's place in the order of eviction. A later release does not update it; that happens
  // when it comes to the front.
  struct Candidate {
    uint64_t releasedAt;
    uint32_t frame;
    bool operator<(const Candidate& other) const { return releasedAt > other.releasedAt; }
  };

  // Frames are numbered from 1; 0 stands for a page that is not cached.
  std::atomic<uint32_t>& frameOf(uint32_t page) const {
    return reinterpret_cast<std::atomic<uint32_t>*>(pageTable_.data())[page];
  }
  std::byte* bytesOf(uint32_t frame) const {
    return memory_.data() + size_t{frame - 1} * kPageSize;
  }

  dbReadPin pinAfterMiss(uint32_t page);
  dbWritePin pinDirty(uint32_t page, Purpose purpose);
  uint32_t load(uint32_t page, Purpose purpose);
  uint32_t takeFrame();
  uint32_t oldestUnpinned();
  bool withdraw(uint32_t frame);
  void fill(uint32_t frame, uint32_t page, Purpose purpose);
  void writePages(uint32_t firstPage, const std::byte* bytes, uint32_t count);
  void markClean(uint32_t frame);
  void setWritable(uint32_t frame, bool writable);
  void endWriting(const std::byte* bytes);

  dbErrorHandler& errors_;
  dbFile* file_ = nullptr;
  uint32_t poolSize_ = 0;
  bool safeMode_ = false;
  VirtualMemory memory_;
  VirtualMemory pageTable_;
  VirtualMemory writeBuffer_;
  dbFrameUsage usage_;

  // Among readers, this guards the file, changes to the page table, and all that follows.
  std::mutex missMutex_;
  uint32_t filePages_ = 0;
  std::vector<Frame> frames_;  // those ever used
  std::vector<uint32_t> dirty_;
  std::priority_queue<Candidate> candidates_;
};

template <class Byte>
inline void dbPin<Byte>::reset() {
  if (!data_) return;
  if constexpr (!std::is_const_v<Byte>) {
    if (pool_->safeMode_) pool_->endWriting(data_);
  }
  pool_->usage_.release(pin_);
  data_ = nullptr;
}

}  // namespace orlax
