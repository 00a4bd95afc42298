// A front end's hold on the store for the length of one operation.
//
// - The store is open for as long as a transaction lives: that is tested under the lock.
// - The lock is not counted, so transactions do not nest, and no Lua code may run inside one (any
//   allocation in Lua may run a finalizer). Copy out what is needed, end the transaction, then
//   push.
#pragma once

#include <stdexcept>

#include "store/engine/monitor.h"

namespace orlax {

struct StoreClosed : std::runtime_error {
  StoreClosed() : runtime_error("database not opened") {}
};

// Throws StoreClosed. Without the lock, this only decides which of two errors is told.
void requireOpenStore();

// Holds the lock shared. Throws StoreClosed.
class ReadTransaction {
 public:
  ReadTransaction();

 private:
  dbMonitorGuard guard_;
};

// Holds the lock exclusively, and rolls back whatever is not committed at its end. Throws
// StoreClosed.
class WriteTransaction {
 public:
  WriteTransaction();
  ~WriteTransaction();

  void commit();

 private:
  dbMonitorGuard guard_;
};

}  // namespace orlax
