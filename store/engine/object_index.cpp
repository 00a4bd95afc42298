#include "store/engine/object_index.h"

namespace orlax {
namespace {

void clearModifiedFlags(std::array<dbIndexEntry, kEntriesPerPage>& entries) {
  for (dbIndexEntry& entry : entries) entry.bits &= ~dbIndexEntry::kModified;
}

}  // namespace

void dbObjectIndex::open() {
  pages_.resize(divideUp(working_.indexUsed, kEntriesPerPage));
  // This is all the recovery there is: after a crash, nothing in the working area is trusted.
  if (header_.fields().dirty) markAllStale();
}

void dbObjectIndex::close() {
  pages_ = std::vector<Page>();
  stale_ = std::vector<uint32_t>();
}

void dbObjectIndex::load(uint32_t number) {
  std::lock_guard lock(loadMutex_);
  Page& page = pages_[number];
  if (page.entries) return;
  dbReadPin stored = pool_.pinForReading(header_.committed().index + number * kPageSize);
  page.entries = std::make_unique<Entries>(stored.as<Entries>());
  // A flag that damage has set would have a committed object changed in place.
  clearModifiedFlags(*page.entries);
  std::atomic_ref(page.loaded).store(true, std::memory_order_release);
}

void dbObjectIndex::set(oid_t id, dbIndexEntry entry) {
  uint32_t number = id / kEntriesPerPage;
  Entries& entries = entriesOf(number);
  markStale(number);
  pages_[number].changed = true;
  entries[id % kEntriesPerPage] = entry;
}

oid_t dbObjectIndex::allocateId() {
  oid_t id = working_.freeList;
  if (id != 0) {
    dbIndexEntry entry = get(id);
    if (id < kFirstObjectId || !entry.isFree()) errors_.damaged();
    working_.freeList = entry.nextFree();
  } else {
    id = working_.indexUsed;
    if (id % kEntriesPerPage == 0) {
      pages_.push_back({.entries = std::make_unique<Entries>(), .loaded = true});
    }
    ++working_.indexUsed;
  }
  set(id, {0});
  return id;
}

void dbObjectIndex::freeId(oid_t id) {
  set(id, dbIndexEntry::freeBefore(working_.freeList));
  working_.freeList = id;
}

void dbObjectIndex::markStale(uint32_t number) {
  if (pages_[number].stale) return;
  stale_.push_back(number);
  pages_[number].stale = true;
}

void dbObjectIndex::markAllStale() {
  for (uint32_t number = 0; number < pages_.size(); ++number) markStale(number);
}

void dbObjectIndex::writeWorkingArea() {
  for (uint32_t number : stale_) {
    offs_t destination = working_.index + number * kPageSize;
    if (Page& page = pages_[number]; page.changed) {
      clearModifiedFlags(*page.entries);
      pool_.write(destination, {reinterpret_cast<const char*>(page.entries->data()), kPageSize});
    } else {
      pool_.copyPage(destination, header_.committed().index + number * kPageSize);
    }
  }
}

// The areas have changed places: the working one now lacks just what this transaction changed.
void dbObjectIndex::committed() noexcept {
  for (uint32_t number : stale_) {
    pages_[number].stale = std::exchange(pages_[number].changed, false);
  }
  std::erase_if(stale_, [&](uint32_t number) { return !pages_[number].stale; });
}

// The changed pages stay stale, for a commit that failed may have written them.
void dbObjectIndex::rolledBack() noexcept {
  pages_.resize(divideUp(working_.indexUsed, kEntriesPerPage));
  std::erase_if(stale_, [&](uint32_t number) { return number >= pages_.size(); });
  for (uint32_t number : stale_) {
    if (pages_[number].changed) pages_[number] = {.entries = nullptr, .stale = true};
  }
}

}  // namespace orlax
