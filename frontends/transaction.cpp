#include "frontends/transaction.h"

#include "store/model/store.h"

namespace orlax {

void requireOpenStore() {
  if (!theStore().isOpen()) throw StoreClosed();
}

ReadTransaction::ReadTransaction() : guard_(dbMonitorGuard::shared(theStore())) {
  requireOpenStore();
}

WriteTransaction::WriteTransaction() : guard_(dbMonitorGuard::exclusive(theStore())) {
  requireOpenStore();
}

WriteTransaction::~WriteTransaction() { theStore().rollback(); }

void WriteTransaction::commit() { theStore().commit(); }

}  // namespace orlax
