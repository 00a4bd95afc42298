// Making, changing and freeing pages and records.
#include "store/engine/database.h"

namespace orlax {

oid_t dbDatabase::allocateId() {
  beginChange();
  // The index must have room before an id is taken from it.
  if (index_.isFull()) doubleIndex();
  return index_.allocateId();
}

// Space taken in this transaction can be used again at once. Committed space is only retired,
// since a rollback still needs its content; the commit frees it.
void dbDatabase::freeSpace(dbIndexEntry entry, dbRange range) {
  if (entry.isModified()) {
    space_.deallocate(range);
  } else {
    space_.retire(range);
  }
}

oid_t dbDatabase::allocatePage() {
  oid_t id = allocateId();
  offs_t position = space_.allocate(kPageSize);
  index_.set(id, {position | dbIndexEntry::kPage | dbIndexEntry::kModified});
  pool_.pinZeroed(position);
  return id;
}

// Only the first update in a transaction copies the page. The new entry carries kModified, so
// later ones write to that copy in place.
dbWritePin dbDatabase::updatePage(oid_t id) {
  beginChangeOf(id);
  dbIndexEntry entry = index_.pageEntry(id);
  if (entry.isModified()) return pool_.pinForWriting(entry.position());

  offs_t copy = space_.allocate(kPageSize);
  pool_.copyPage(copy, entry.position());
  index_.set(id, {copy | dbIndexEntry::kPage | dbIndexEntry::kModified});
  space_.retire({entry.position(), kPageSize});
  return pool_.pinForWriting(copy);
}

void dbDatabase::freePage(oid_t id) {
  beginChangeOf(id);
  dbIndexEntry entry = index_.pageEntry(id);
  freeSpace(entry, {entry.position(), kPageSize});
  index_.freeId(id);
}

dbRange dbDatabase::recordRange(dbIndexEntry entry) {
  return {entry.position(), recordSize(pool_.pinForReading(entry.position()), entry.position())};
}

void dbDatabase::place(oid_t id, std::string_view record) {
  offs_t position = space_.allocate(record.size());
  index_.set(id, {position | dbIndexEntry::kModified});
  pool_.write(position, record);
}

oid_t dbDatabase::allocateObject(std::string_view record) {
  oid_t id = allocateId();
  place(id, record);
  return id;
}

void dbDatabase::rewriteObject(oid_t id, std::string_view record) {
  beginChangeOf(id);
  dbIndexEntry entry = index_.recordEntry(id);
  // Read before place() points the id elsewhere, as the length is found only in the old record
  // itself.
  dbRange old = recordRange(entry);
  // Lengths that round up to the same number of quanta fill the same space, so a record that is
  // already this transaction's own can be overwritten. A committed one always moves.
  if (entry.isModified() &&
      divideUp(old.size, kQuantumSize) == divideUp(record.size(), kQuantumSize)) {
    pool_.write(old.position, record);
  } else {
    place(id, record);
    // Comes after place(), so the new record cannot be given the space of the old one.
    freeSpace(entry, old);
  }
}

void dbDatabase::freeObject(oid_t id) {
  beginChangeOf(id);
  dbIndexEntry entry = index_.recordEntry(id);
  freeSpace(entry, recordRange(entry));
  index_.freeId(id);
}

void dbDatabase::setRootObject(oid_t id) {
  // Must come before the assignment: rollback does nothing until a change has begun, and would
  // leave the new id in working_.
  beginChange();
  working_.rootObject = id;
}

void dbDatabase::setTableList(oid_t id) {
  beginChange();
  working_.tableList = id;
}

void dbDatabase::beginChangeOf(oid_t id) {
  // Comes first, so that a closed store is reported as not opened, whatever the id.
  beginChange();
  if (id < kFirstObjectId) damaged();
}

}  // namespace orlax
