/*
 * Keeps file pages in memory frames and writes the changed ones back. A pin that misses goes
 * through load, which takes a frame, fills it unless the page is to be overwritten, and enters it
 * in the page table. A write pin also puts the frame in the dirty list, which flush empties by
 * writing and discardDirtyPages by forgetting. Once no unused frame is left, eviction may write a
 * dirty page before any flush. A pool must be opened before it is used.
 */
#include "store/engine/page_pool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orlax {
namespace {

constexpr uint32_t kMaxPagesPerWrite = 64;

}  // namespace

bool dbPagePool::open(dbFile& file, offs_t fileLength, uint32_t poolSize, bool safeMode) {
  file_ = &file;
  filePages_ = divideUp(fileLength, kPageSize);
  poolSize_ = std::clamp(poolSize, kMinFrames, kMaxPages);
  safeMode_ = safeMode;
  try {
    memory_ = VirtualMemory(size_t{poolSize_} * kPageSize);
    pageTable_ = VirtualMemory(kMaxPages * sizeof(std::atomic<uint32_t>));
    writeBuffer_ = VirtualMemory(kMaxPagesPerWrite * kPageSize);
    usage_.reset(poolSize_ + 1);
    frames_.reserve(poolSize_ + 1);
  } catch (const std::bad_alloc&) {
    close();
    return false;
  }
  // Fills slot 0, which stands for no frame, so that frames_.size() is the number of the next new
  // one: a pool of 64 gives out 1 to 64.
  frames_.emplace_back();
  if (!safeMode) memory_.preferHugePages();
  return true;
}

// Dirty pages are dropped unwritten, so changes that must last need a flush first.
void dbPagePool::close() {
  memory_ = {};
  pageTable_ = {};
  writeBuffer_ = {};
  usage_.reset(0);
  frames_ = std::vector<Frame>();
  dirty_ = std::vector<uint32_t>();
  candidates_ = {};
}

dbReadPin dbPagePool::pinAfterMiss(uint32_t page) {
  std::lock_guard lock(missMutex_);
  // Another thread may have loaded the page while this one waited for the lock; a second load
  // would give one page two frames. The pin is taken under the lock too, so no other miss can
  // evict the frame first.
  uint32_t frame = frameOf(page);
  if (frame == 0) frame = load(page, Purpose::kReading);
  return {bytesOf(frame), this, usage_.pin(frame)};
}

dbWritePin dbPagePool::pinForWriting(offs_t position) {
  return pinDirty(position / kPageSize, Purpose::kWriting);
}

dbWritePin dbPagePool::pinZeroed(offs_t position) {
  dbWritePin pin = pinDirty(position / kPageSize, Purpose::kOverwriting);
  std::memset(pin.data(), 0, kPageSize);
  return pin;
}

dbWritePin dbPagePool::pinDirty(uint32_t page, Purpose purpose) {
  uint32_t frame = frameOf(page);
  if (frame == 0) frame = load(page, purpose);
  Frame& state = frames_[frame];
  if (state.dirtyIndex == kClean) {
    dirty_.push_back(frame);
    state.dirtyIndex = dirty_.size() - 1;
  }
  // Write pins on a frame can nest: the first opens it, and the last to end closes it.
  if (safeMode_ && state.writePins++ == 0) setWritable(frame, true);
  return {bytesOf(frame), this, usage_.pin(frame)};
}

void dbPagePool::endWriting(const std::byte* bytes) {
  // The inverse of bytesOf: byte offset 8192 is frame 3.
  uint32_t frame = (bytes - memory_.data()) / kPageSize + 1;
  if (--frames_[frame].writePins == 0) setWritable(frame, false);
}

void dbPagePool::setWritable(uint32_t frame, bool writable) {
  memory_.setWritable(bytesOf(frame) - memory_.data(), kPageSize, writable);
}

// The page is published last, so a failure leaves nothing half-filled for others to find.
uint32_t dbPagePool::load(uint32_t page, Purpose purpose) {
  uint32_t frame = takeFrame();
  // An overwritten page starts with whatever the frame held before, so the caller must set all
  // 4096 bytes.
  if (purpose != Purpose::kOverwriting) fill(frame, page, purpose);
  frames_[frame].page = page;
  frameOf(page) = frame;
  return frame;
}

void dbPagePool::fill(uint32_t frame, uint32_t page, Purpose purpose) {
  if (safeMode_) setWritable(frame, true);
  FileResult result =
      page < filePages_ ? file_->read(page * kPageSize, bytesOf(frame), kPageSize) : kShortTransfer;
  if (result == kShortTransfer) std::memset(bytesOf(frame), 0, kPageSize);
  if (safeMode_) setWritable(frame, false);

  if (result == kShortTransfer && purpose == Purpose::kReading) errors_.damaged();
  if (result != kFileOk && result != kShortTransfer) {
    errors_.fatalError(kFileError, "Failed to read page");
  }
}

uint32_t dbPagePool::takeFrame() {
  if (frames_.size() <= poolSize_) {
    uint32_t frame = frames_.size();
    candidates_.push({0, frame});
    frames_.emplace_back();
    return frame;
  }
  usage_.synchronizeClocks();
  for (;;) {
    uint32_t frame = oldestUnpinned();
    if (frame == 0) errors_.outOfSpace();
    if (frames_[frame].dirtyIndex != kClean) {
      // The frame is marked clean only afterwards, so a page whose write failed is still in the
      // dirty list.
      writePages(frames_[frame].page, bytesOf(frame), 1);
      markClean(frame);
    }
    if (withdraw(frame)) return frame;
  }
}

// 0 when all are pinned. Every frame stays among the candidates.
uint32_t dbPagePool::oldestUnpinned() {
  std::vector<Candidate> pinned;
  uint32_t oldest = 0;
  while (oldest == 0 && !candidates_.empty()) {
    // The recorded time may be out of date. An entry with time 5 whose frame was released at 9
    // goes back in with 9, and one with 7 then comes first.
    Candidate front = candidates_.top();
    if (usage_.isPinned(front.frame)) {
      pinned.push_back(front);
      candidates_.pop();
    } else if (uint64_t time = usage_.releasedAt(front.frame); time > front.releasedAt) {
      candidates_.pop();
      candidates_.push({time, front.frame});
    } else {
      oldest = front.frame;
    }
  }
  for (Candidate candidate : pinned) candidates_.push(candidate);
  return oldest;
}

// Takes the frame's page out of the cache, unless a reader has pinned it in the meantime.
bool dbPagePool::withdraw(uint32_t frame) {
  uint32_t page = frames_[frame].page;
  if (page == kNoPage) return true;
  // The entry is cleared before the pins are checked, while pinForReading pins before it checks
  // the entry again. So either the pin is seen here, or the reader sees the change and cancels.
  frameOf(page) = 0;
  if (usage_.isPinned(frame)) {
    frameOf(page) = frame;
    return false;
  }
  frames_[frame].page = kNoPage;
  return true;
}

void dbPagePool::markClean(uint32_t frame) {
  uint32_t index = frames_[frame].dirtyIndex;
  // The last frame fills the gap: cleaning 4 in {4, 7, 9} leaves {9, 7}. If the frame is itself
  // the last, kClean must be stored after the moved index.
  dirty_[index] = dirty_.back();
  frames_[dirty_[index]].dirtyIndex = index;
  frames_[frame].dirtyIndex = kClean;
  dirty_.pop_back();
}

void dbPagePool::writePages(uint32_t firstPage, const std::byte* bytes, uint32_t count) {
  if (file_->write(firstPage * kPageSize, bytes, count * kPageSize) != kFileOk) {
    errors_.fatalError(kFileError, "Failed to write page");
  }
  filePages_ = std::max(filePages_, firstPage + count);
}

void dbPagePool::write(offs_t position, std::string_view bytes) {
  while (!bytes.empty()) {
    uint32_t offset = position % kPageSize;
    size_t count = std::min<size_t>(bytes.size(), kPageSize - offset);
    // A partly written page must be loaded for its other bytes: 200 bytes at position 4000 become
    // 96 and 104, both partial.
    dbWritePin pin = pinDirty(position / kPageSize,
                              count == kPageSize ? Purpose::kOverwriting : Purpose::kWriting);
    std::memcpy(pin.data() + offset, bytes.data(), count);
    position += count;
    bytes.remove_prefix(count);
  }
}

void dbPagePool::copyPage(offs_t destination, offs_t source) {
  // Pinned first, so that taking a frame for the destination cannot evict the source.
  dbReadPin from = pinForReading(source);
  dbWritePin to = pinDirty(destination / kPageSize, Purpose::kOverwriting);
  std::memmove(to.data(), from.data(), kPageSize);
}

void dbPagePool::flush() {
  std::vector<uint32_t> pages;
  pages.reserve(dirty_.size());
  for (uint32_t frame : dirty_) pages.push_back(frames_[frame].page);
  std::sort(pages.begin(), pages.end());

  uint32_t gathered = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    std::memcpy(writeBuffer_.data() + gathered * kPageSize, bytesOf(frameOf(pages[i])), kPageSize);
    // Neighbours in the file may lie in scattered frames, hence the buffer. Pages 5, 6, 7 and 9
    // give one write of three from 7 + 1 - 3 = 5, then one of page 9.
    bool runGoesOn = i + 1 < pages.size() && pages[i + 1] == pages[i] + 1;
    if (++gathered < kMaxPagesPerWrite && runGoesOn) continue;
    writePages(pages[i] + 1 - gathered, writeBuffer_.data(), gathered);
    gathered = 0;
  }
  while (!dirty_.empty()) markClean(dirty_.back());

  if (file_->flush() != kFileOk) errors_.fatalError(kFileError, "Failed to flush pages pool");
}

void dbPagePool::discardDirtyPages() noexcept {
  while (!dirty_.empty()) {
    uint32_t frame = dirty_.back();
    // Without its table entry the page is read afresh at the next pin; a frame still pinned keeps
    // its bytes until released.
    frameOf(std::exchange(frames_[frame].page, kNoPage)) = 0;
    markClean(frame);
  }
}

}  // namespace orlax
