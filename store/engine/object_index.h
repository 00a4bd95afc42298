// The working object index: from an id to the place of its object, and the list of free ids.
//
// The file has two index areas, which take turns at being the committed one. Pages of the
// committed area are copied into memory when first needed (4 bytes for each object) and changed
// only there; the other area is brought up to date when it is about to be committed. So a lookup
// pins nothing, and a rollback needs no I/O and cannot fail.
//
// Any number of threads may look up at once. All else requires the exclusive store lock.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "store/engine/header_page.h"
#include "store/engine/page_pool.h"

namespace orlax {

class dbObjectIndex {
 public:
  dbObjectIndex(dbErrorHandler& errors, dbPagePool& pool, const dbHeaderPage& header,
                dbRootRecord& working)
      : errors_(errors), pool_(pool), header_(header), working_(working) {}

  void open();
  void close();

  dbIndexEntry get(oid_t id) {
    if (id >= working_.indexUsed) errors_.damaged();
    return entriesOf(id / kEntriesPerPage)[id % kEntriesPerPage];
  }
  void set(oid_t id, dbIndexEntry entry);

  // The entry of an id that must name a page, or a record, inside the store.
  dbIndexEntry pageEntry(oid_t id) {
    dbIndexEntry entry = get(id);
    if (!entry.isPage() || !isInside(entry.position(), kPageSize)) errors_.damaged();
    return entry;
  }
  dbIndexEntry recordEntry(oid_t id) {
    dbIndexEntry entry = get(id);
    if (!entry.isRecord() || !isInside(entry.position(), kQuantumSize)) errors_.damaged();
    return entry;
  }
  bool isInside(offs_t position, uint32_t size) const {
    return position >= kPageSize && uint64_t{position} + size <= working_.size;
  }

  bool isFull() const { return working_.freeList == 0 && working_.indexUsed == working_.indexSize; }

  // An id whose entry is 0. The index must not be full.
  oid_t allocateId();
  void freeId(oid_t id);

  // For when the working root's index area is new, or has been used for something else.
  void markAllStale();

  // Makes the working root's index area equal to this index, with the modified flags cleared.
  void writeWorkingArea();

  // To be called once the working root has become the committed one, or has been given up.
  void committed() noexcept;
  void rolledBack() noexcept;

 private:
  using Entries = std::array<dbIndexEntry, kEntriesPerPage>;

  struct Page {
    std::unique_ptr<Entries> entries;
    bool loaded = false;   // publishes `entries` to other readers
    bool changed = false;  // differs from the committed area
    bool stale = false;    // differs from the working area; true of every changed page
  };

  Entries& entriesOf(uint32_t number) {
    Page& page = pages_[number];
    if (!std::atomic_ref(page.loaded).load(std::memory_order_acquire)) [[unlikely]]
      load(number);
    return *page.entries;
  }
  void load(uint32_t number);
  void markStale(uint32_t number);

  dbErrorHandler& errors_;
  dbPagePool& pool_;
  const dbHeaderPage& header_;
  dbRootRecord& working_;
  std::vector<Page> pages_;
  std::vector<uint32_t> stale_;  // the numbers of the stale pages
  std::mutex loadMutex_;
};

}  // namespace orlax
