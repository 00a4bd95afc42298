/*
 * Loads the main library, hands it httpd's functions and receives its request handlers in return.
 * The state is a pair, `library` and `entries`, that is filled and cleared together.
 * loadMainLibrary first drops the earlier library, then opens the new one and has bindEntries fill
 * the entries; if either step fails, both are left empty.
 */
#include "apache/main_library.h"

#include <apr_strings.h>
#include <http_core.h>
#include <http_log.h>
#include <http_protocol.h>

#include <exception>
#include <optional>

#include "platform/dynamic_library.h"

APLOG_USE_MODULE(orlaxdb);

namespace orlax {
namespace {

std::optional<DynamicLibrary> library;
LibraryEntries entries;

void setContentTypeToCopy(request_rec* request, const char* type) {
  // httpd keeps the pointer it is given here, so the copy in the request's pool frees the caller
  // from keeping its string alive.
  ap_set_content_type(request, apr_pstrdup(request->pool, type));
}

constexpr HostFunctions kHostFunctions{
    ap_rprintf,          ap_rputs,      ap_rwrite,    setContentTypeToCopy, ap_setup_client_block,
    ap_get_client_block, apr_table_get, apr_table_do, ap_document_root};

apr_status_t unload(void* /*unused*/) {
  // Cleared first, so that no entry points into a library that is gone.
  entries = {};
  library.reset();
  return APR_SUCCESS;
}

bool bindEntries() {
  const auto setHandlers = library->find<decltype(SetApacheHandlers)>("SetApacheHandlers");
  if (!setHandlers) return false;
  setHandlers(kHostFunctions, &entries.store, &entries.luaPage, &entries.luaScript);
  entries.closeStore = library->find<int()>("tstore_close");
  // closeStore is not tested: it may stay null, and the module checks it before calling.
  return entries.store && entries.luaPage && entries.luaScript;
}

}  // namespace

const LibraryEntries& libraryEntries() { return entries; }

const char* loadMainLibrary(const cmd_parms& command, const char* directory) noexcept {
  // httpd leaves its working directory between two readings of the configuration.
  const char* root = *directory ? ap_server_root_relative(command.temp_pool, directory) : nullptr;
  if (!root || !ap_is_directory(command.temp_pool, root)) return "Bad OrlaxRoot parameter";

  unload(nullptr);
  try {
    library.emplace(apr_pstrcat(command.temp_pool, root, "/OrlaxStore.so", nullptr));
  } catch (const std::exception& error) {
    ap_log_error(APLOG_MARK, APLOG_ERR, 0, command.server, "%s", error.what());
    return "error in loading OrlaxStore.dll";
  }
  if (!bindEntries()) {
    unload(nullptr);
    return "error in GetProcAddress of SetApacheHandlers";
  }
  // Registered only after success, since the failing paths have already cleaned up. httpd clears
  // this pool before it reads the configuration again, which runs `unload`.
  apr_pool_cleanup_register(command.pool, nullptr, unload, apr_pool_cleanup_null);
  return nullptr;
}

}  // namespace orlax
