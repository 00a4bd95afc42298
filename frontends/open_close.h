// Opening and closing the store of the process. Both take the exclusive lock. A store that is still
// open when the library is unloaded, or the process exits, is closed then.
#pragma once

#include <functional>

namespace orlax {

struct COpenParams;

inline constexpr char kVersion[] = "0.93.2";

enum class IfOpen { kKeep, kReopen };
enum class OpenResult { kOpened, kKept, kFailed };

// Opens the store and installs the standard vocabulary; if that fails or throws, the store is
// closed. Then calls `runInitFile`, still under the lock, which the first store function called
// from there gives up. What that throws leaves the store open.
OpenResult openDatabase(const COpenParams& params, IfOpen ifOpen,
                        const std::function<void()>& runInitFile);

// False when the store was not open.
bool closeDatabase();

// Takes no lock, so another thread may change the answer at once.
bool isDatabaseOpen();

}  // namespace orlax
