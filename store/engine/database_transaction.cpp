// The start of a transaction, its commit and its rollback.
#include "store/engine/database.h"

namespace orlax {
namespace {

dbRange indexArea(offs_t position, uint32_t entries) {
  return {position, static_cast<uint32_t>(entries * sizeof(dbIndexEntry))};
}

}  // namespace

void dbDatabase::handleError(int, const char*, const char*) { rollback(); }

void dbDatabase::beginChange() {
  if (modified_) return;
  if (!opened_) fatalError(kNotOpenedError, "Database not opened");
  if (!header_.settle()) fatalError(kFileError, "Failed to write header to the file");
  modified_ = true;
}

// The old area is no part of the committed state, so it is free at once.
void dbDatabase::doubleIndex() {
  dbRange old = indexArea(working_.index, working_.indexSize);
  working_.index = space_.allocate(uint64_t{old.size} * 2);
  working_.indexSize *= 2;
  index_.markAllStale();
  space_.deallocate(old);
}

// The next transaction needs an area as large as the one that this one has moved to.
void dbDatabase::replaceShadowIndex() {
  dbRange committed = indexArea(working_.shadowIndex, working_.shadowIndexSize);
  working_.shadowIndex = space_.allocate(indexArea(working_.index, working_.indexSize).size);
  working_.shadowIndexSize = working_.indexSize;
  space_.retire(committed);
}

void dbDatabase::commit() {
  if (!modified_) return;
  bool indexMoved = working_.indexSize != working_.shadowIndexSize;
  try {
    if (indexMoved) replaceShadowIndex();
    writeTransaction();
  } catch (...) {
    rollback();  // std::bad_alloc has not been through handleError
    throw;
  }
  // Nothing may fail from here on: the file names the new root.
  working_ = header_.nextRoot();
  index_.committed();
  if (indexMoved) index_.markAllStale();
  modified_ = false;
  ++version_;
}

// Two flushes: all that the new root names is durable before the header names it.
void dbDatabase::writeTransaction() {
  space_.freeRetired();
  index_.writeWorkingArea();
  if (!header_.propose(working_)) fatalError(kFileError, "Failed to write header");
  pool_.flush();
  if (!header_.switchRoots()) fatalError(kFileError, "Failed to flush changes to the disk");
}

// Does no I/O. Since a commit leaves no page dirty, the dirty ones hold nothing that is needed,
// and keeping them would make every later commit fail on a full disk.
void dbDatabase::rollback() noexcept {
  if (!modified_) return;
  working_ = header_.nextRoot();
  pool_.discardDirtyPages();
  index_.rolledBack();
  space_.reset();
  modified_ = false;
  ++generation_;
  ++version_;
}

}  // namespace orlax
