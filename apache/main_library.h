// The main library, as the module holds it. It is loaded and unloaded only while httpd reads its
// configuration, when no request is served.
#pragma once

#include <httpd.h>
// The other headers of httpd need that one first.
#include <http_config.h>

#include "frontends/web/host_interface.h"

extern "C" module_struct orlaxdb_module;

namespace orlax {

// All null while the library is not loaded.
struct LibraryEntries {
  RequestHandler store = nullptr;
  RequestHandler luaPage = nullptr;
  RequestHandler luaScript = nullptr;
  int (*closeStore)() = nullptr;
};

const LibraryEntries& libraryEntries();

// Loads the library from `directory`, in place of an earlier one, for as long as this reading of
// the configuration is in force. Gives null, or the error for httpd to report.
const char* loadMainLibrary(const cmd_parms& command, const char* directory) noexcept;

}  // namespace orlax
