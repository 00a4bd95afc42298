#include "frontends/open_close.h"

#include "formats/vocabulary.h"
#include "store/model/store.h"

namespace orlax {
namespace {

// Closing commits, and no operation that was cut short may be committed.
void rollBackAndClose() {
  theStore().rollback();
  theStore().close();
}

// Made at the first open, and so destroyed before the store and all else that closing needs.
struct CloseAtUnload {
  ~CloseAtUnload() {
    try {
      closeDatabase();
    } catch (...) {
      // The engine has reported the error, and the next open recovers the last commit.
    }
  }
};

}  // namespace

OpenResult openDatabase(const COpenParams& params, IfOpen ifOpen,
                        const std::function<void()>& runInitFile) {
  auto guard = dbMonitorGuard::exclusive(theStore());
  if (isDatabaseOpen()) {
    if (ifOpen == IfOpen::kKeep) return OpenResult::kKept;
    rollBackAndClose();
  }
  if (!openStore(params)) return OpenResult::kFailed;
  try {
    installStandardVocabulary();
  } catch (...) {
    rollBackAndClose();
    throw;
  }
  static CloseAtUnload closeAtUnload;
  runInitFile();
  return OpenResult::kOpened;
}

bool closeDatabase() {
  auto guard = dbMonitorGuard::exclusive(theStore());
  if (!isDatabaseOpen()) return false;
  rollBackAndClose();
  return true;
}

bool isDatabaseOpen() { return theStore().isOpen(); }

}  // namespace orlax
