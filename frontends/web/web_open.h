#pragma once

#include "frontends/web/host_interface.h"

namespace orlax {

// Opens the store unless it is open, and runs the init file. No other request gets past this call
// before that file has ended. Throws the reason of a failure; if that was the init file's, the
// store stays open and the file is not run again.
void openStoreFromServerConfig(const ModuleServerConfig& config);

}  // namespace orlax
