// The storage engine: pages and records, reached by id and changed in one transaction at a time.
//
// - A transaction starts with the first change. It never overwrites what the committed state uses,
//   so a crash at any moment leaves the last commit or the one in flight.
// - The engine takes no store lock. Under the shared one, any number of threads may read pages and
//   records; all else requires the exclusive one, held until the commit or rollback.
// - Every error goes through handleError, which rolls back. Fatal ones are then thrown as
//   dbException, and the store stays usable.
// - An id that names nothing, or an object of the other kind, is reported as damage (class 3).
// - Pins and views end before the store lock is released, and before a commit or the close.
#pragma once

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "store/engine/db_ref.h"
#include "store/engine/error.h"
#include "store/engine/file.h"
#include "store/engine/header_page.h"
#include "store/engine/object_index.h"
#include "store/engine/object_view.h"
#include "store/engine/page_pool.h"
#include "store/engine/space_allocator.h"

namespace orlax {

struct dbSettings {
  uint32_t poolSize = 32768;     // in pages
  uint32_t quantum = 268435456;  // the store grows by at least this many bytes at a time
  uint32_t initIndex = 8388608;  // entries in the object index of a new store
  bool safeMode = false;         // a stray write into the page pool faults at once
};

// The bytes of a record of fixed layout, for allocateObject and rewriteObject.
template <class Record>
std::string_view recordBytes(const Record& record) {
  static_assert(std::has_unique_object_representations_v<Record>);
  return {reinterpret_cast<const char*>(&record), sizeof record};
}

class dbDatabase : public dbErrorHandler {
 public:
  dbDatabase() = default;

  // Does not close: an open store is left as a crash would leave it.
  virtual ~dbDatabase() = default;

  // Read by open.
  dbSettings settings;

  // Opens or creates a store; this one must be closed. A name that begins with "@" names a
  // description of segments. `attributes` are dbFile's. False after a class 2 error was reported.
  bool open(std::string_view fileName, uint32_t attributes = 0);
  bool open(std::unique_ptr<dbFile> file);

  // Commits and marks the file clean. The store is closed afterwards even if that throws.
  void close();

  // Both do nothing unless there are changes. A commit that throws has rolled back.
  void commit();
  void rollback() noexcept;

  bool isModified() const { return modified_; }

  // These three need no lock.
  bool isOpen() const { return opened_; }
  // Changes when what was read earlier may never have been: on rollback, close and open.
  uint64_t generation() const { return generation_; }
  // Changes with the generation and on commit.
  uint64_t version() const { return version_; }

  // Rolls back and tells nobody.
  void handleError(int errClass, const char* message, const char* detail) override;

  // Pages.

  // A new page of zeroes.
  oid_t allocatePage();
  dbReadPin readPage(oid_t id) { return pool_.pinForReading(index_.pageEntry(id).position()); }
  // The first update in a transaction moves the page; earlier pins go on showing the old copy.
  dbWritePin updatePage(oid_t id);
  void freePage(oid_t id);

  // Records. Their bytes begin with a dbRecordHeader whose size is the length of the whole.

  oid_t allocateObject(std::string_view record);
  dbObjectView getObject(oid_t id) {
    offs_t position = index_.recordEntry(id).position();
    dbReadPin page = pool_.pinForReading(position);
    uint32_t size = recordSize(page, position);
    return {pool_, std::move(page), position, size};
  }
  // Replaces the record under the same id; its length may change. `record` must not point into a
  // view of the old one.
  void rewriteObject(oid_t id, std::string_view record);
  void freeObject(oid_t id);

  // A copy of a record of fixed layout; any other length is damage.
  template <class Record>
  Record readRecord(oid_t id) {
    dbObjectView view = getObject(id);
    if (view.bytes().size() != sizeof(Record)) damaged();
    Record record;
    std::memcpy(&record, view.bytes().data(), sizeof record);
    return record;
  }

  // The two ids from which the model finds everything else; 0 in a new store.
  oid_t rootObject() const { return working_.rootObject; }
  oid_t tableList() const { return working_.tableList; }
  void setRootObject(oid_t id);
  void setTableList(oid_t id);

  // The state that the open transaction sees. No chain of objects is longer than its indexUsed.
  const dbRootRecord& workingRoot() const { return working_; }

  // The index entry of an id below indexUsed.
  dbIndexEntry getPos(oid_t id) { return index_.get(id); }

 private:
  // database_open.cpp
  // `isNew` when the file is sure to hold no store yet.
  bool openWith(const std::function<std::unique_ptr<dbFile>()>& openFile, bool isNew);
  bool readHeader();
  void markFileClean();
  void release() noexcept;

  // database_transaction.cpp
  void beginChange();
  void doubleIndex();
  void replaceShadowIndex();
  void writeTransaction();

  // database_objects.cpp
  void beginChangeOf(oid_t id);
  oid_t allocateId();
  dbRange recordRange(dbIndexEntry entry);
  void place(oid_t id, std::string_view record);
  void freeSpace(dbIndexEntry entry, dbRange range);

  uint32_t recordSize(const dbReadPin& page, offs_t position) {
    uint32_t size =
        reinterpret_cast<const dbRecordHeader*>(page.data() + position % kPageSize)->size;
    if (size < sizeof(dbRecordHeader) || !index_.isInside(position, size)) damaged();
    return size;
  }

  std::unique_ptr<dbFile> file_;
  dbHeaderPage header_;
  dbRootRecord working_{};
  dbPagePool pool_{*this};
  dbObjectIndex index_{*this, pool_, header_, working_};
  dbSpaceAllocator space_{*this, pool_, index_, working_};

  bool modified_ = false;
  std::atomic<bool> opened_ = false;
  std::atomic<uint64_t> generation_ = 0;
  std::atomic<uint64_t> version_ = 0;
};

}  // namespace orlax
