// Page 0 of the store, and the order of writes that makes a change of root atomic.
//
// The file names one committed root at all times. No other page may be written unless the header
// is settled: known to be durable, to say "dirty", and to name the root that memory holds for the
// committed one. A failed write or flush leaves that in doubt, and so does opening a file, whose
// last user may have died before its flush.
#pragma once

#include "platform/virtual_memory.h"
#include "store/engine/file.h"

namespace orlax {

class dbHeaderPage {
 public:
  dbHeaderPage() : page_(kPageSize) {}

  // Reads the header, or as much of it as the file has.
  FileResult open(dbFile& file);

  const dbHeader& fields() const { return *reinterpret_cast<const dbHeader*>(page_.data()); }
  const dbRootRecord& committed() const { return fields().root[fields().curr]; }

  // Whether the file may be overwritten with a new store. One that shows signs of a commit may not,
  // whatever its flag says.
  bool isUninitialized() const;

  // Whether the committed root of an initialised file can be that of a store.
  bool isPlausible() const;

  // The committed root with its two index areas exchanged: where a transaction starts.
  dbRootRecord nextRoot() const;

  // The writes. Each answers whether it succeeded.
  bool writeUninitialized(const dbRootRecord& first);
  bool markInitialized();
  bool settle();
  bool propose(const dbRootRecord& working);
  bool switchRoots();  // to the proposed one; after a failure the old root is the committed one
  bool markClean();

 private:
  dbHeader& edit() { return *reinterpret_cast<dbHeader*>(page_.data()); }
  bool write();
  bool writeDurably();

  VirtualMemory page_;
  dbFile* file_ = nullptr;
  bool settled_ = false;
};

}  // namespace orlax
