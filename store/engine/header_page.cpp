/*
 * Keeps an image of page 0 in memory, changes it there and writes it back whole. A new root is
 * first proposed in the slot that is not committed, then made current by flipping one index. The
 * settled_ flag records whether the file is known to match, and settle restores that state before
 * other pages are written.
 */
#include "store/engine/header_page.h"

#include <cstring>
#include <utility>

namespace orlax {

FileResult dbHeaderPage::open(dbFile& file) {
  file_ = &file;
  settled_ = false;
  // What a short read does not fill stays zero, so an empty file counts as uninitialised.
  std::memset(page_.data(), 0, kPageSize);
  return file.read(0, page_.data(), kPageSize);
}

bool dbHeaderPage::isUninitialized() const {
  return fields().initialized == 0 && committed().rootObject == 0;
}

bool dbHeaderPage::isPlausible() const {
  const dbRootRecord& root = committed();
  uint64_t indexBytes = uint64_t{root.indexSize} * sizeof(dbIndexEntry);
  auto holdsIndex = [&](offs_t area) {
    return area >= kPageSize && area % kPageSize == 0 && area + indexBytes <= root.size;
  };
  bool areasAreSound =
      root.indexSize == root.shadowIndexSize && root.indexSize % kEntriesPerPage == 0 &&
      holdsIndex(root.index) && holdsIndex(root.shadowIndex) &&
      (root.index + indexBytes <= root.shadowIndex || root.shadowIndex + indexBytes <= root.index);
  // The lower bound is tested before the subtraction, which could otherwise wrap. One bitmap page
  // covers 1 MiB, so a store of 3 MiB and one page needs four, that is, a bitmapEnd of at least 8.
  bool bitmapCoversStore = root.bitmapEnd > kFirstBitmapId && root.bitmapEnd <= kFirstObjectId &&
                           root.size <= kMaxStoreSize &&
                           divideUp(root.size, kBitmapPageSpan) <= root.bitmapEnd - kFirstBitmapId;
  return fields().initialized == 1 && fields().dirty <= 1 && areasAreSound && bitmapCoversStore &&
         root.indexUsed >= kFirstObjectId && root.indexUsed <= root.indexSize;
}

dbRootRecord dbHeaderPage::nextRoot() const {
  dbRootRecord root = committed();
  std::swap(root.index, root.shadowIndex);
  std::swap(root.indexSize, root.shadowIndexSize);
  return root;
}

bool dbHeaderPage::writeUninitialized(const dbRootRecord& first) {
  edit() = {.curr = 0, .dirty = 1, .initialized = 0, .root = {first}};
  return propose(nextRoot());
}

bool dbHeaderPage::markInitialized() {
  // Flushed first, so that the flag cannot reach the disk ahead of the indexes and bitmap it
  // vouches for.
  if (file_->flush() != kFileOk) return false;
  edit().initialized = 1;
  return writeDurably();
}

bool dbHeaderPage::settle() {
  if (settled_) return true;
  edit().dirty = 1;
  return writeDurably();
}

bool dbHeaderPage::propose(const dbRootRecord& working) {
  // The committed root is untouched, so a successful write leaves the header as settled as it was.
  edit().root[1 - fields().curr] = working;
  return write();
}

bool dbHeaderPage::switchRoots() {
  edit().curr ^= 1;
  if (writeDurably()) return true;
  // The file may name either root now. If this fails too, it is repeated before the next write.
  edit().curr ^= 1;
  settle();
  return false;
}

bool dbHeaderPage::markClean() {
  edit().dirty = 0;
  // The page no longer says "dirty", so the next settle must write and flush it again before
  // anything else changes.
  settled_ = false;
  return write();
}

bool dbHeaderPage::write() {
  if (file_->write(0, page_.data(), kPageSize) == kFileOk) return true;
  settled_ = false;
  return false;
}

bool dbHeaderPage::writeDurably() {
  settled_ = write() && file_->flush() == kFileOk;
  return settled_;
}

}  // namespace orlax
