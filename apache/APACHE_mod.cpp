// The httpd module: it hands requests to the main library, and knows nothing of RDF itself.

#include <ap_mpm.h>
#include <http_core.h>
#include <http_log.h>
#include <http_protocol.h>

#include <string_view>

#include "apache/directives.h"

APLOG_USE_MODULE(orlaxdb);

namespace orlax {
namespace {

int answerPlainText(request_rec* request, const char* text) {
  ap_set_content_type(request, "text/plain");
  ap_rputs(text, request);
  return OK;
}

int passTo(RequestHandler handler, request_rec* request) {
  const ModuleServerConfig* config = configOf(request->server);
  if (!handler || !config) return DECLINED;
  handler(request, config);
  return OK;
}

int handleRequest(request_rec* request) {
  const std::string_view name = request->handler ? request->handler : "";
  const LibraryEntries& library = libraryEntries();
  if (name == "orlax-db-handler") {
    if (!library.store) return answerPlainText(request, "Unloaded OrlaxStore.dll");
    return request->header_only ? answerPlainText(request, "") : passTo(library.store, request);
  }
  if (name == "orlax-luapage-handler") return passTo(library.luaPage, request);
  if (name == "orlax-lua-handler") return passTo(library.luaScript, request);
  return DECLINED;
}

int warnOfSeveralChildren(apr_pool_t* /*config*/, apr_pool_t* /*log*/, apr_pool_t* /*temporary*/,
                          server_rec* server) {
  const bool isTrialReading = ap_state_query(AP_SQ_MAIN_STATE) == AP_SQ_MS_CREATE_PRE_CONFIG;
  int children = 0;
  ap_mpm_query(AP_MPMQ_HARD_LIMIT_DAEMONS, &children);
  if (children > 1 && !isTrialReading) {
    ap_log_error(APLOG_MARK, APLOG_WARNING, 0, server,
                 "Up to %d child processes may run, but only one can open the Orlax store; the "
                 "others will answer with an error. Use the event MPM with \"ServerLimit 1\".",
                 children);
  }
  return OK;
}

apr_status_t closeStore(void* /*unused*/) {
  if (libraryEntries().closeStore) libraryEntries().closeStore();
  return APR_SUCCESS;
}

// A child ends without running static destructors, but it does destroy its pool.
void closeStoreWithChild(apr_pool_t* childPool, server_rec* /*server*/) {
  apr_pool_cleanup_register(childPool, nullptr, closeStore, apr_pool_cleanup_null);
}

void registerHooks(apr_pool_t* /*pool*/) {
  ap_hook_post_config(warnOfSeveralChildren, nullptr, nullptr, APR_HOOK_MIDDLE);
  ap_hook_child_init(closeStoreWithChild, nullptr, nullptr, APR_HOOK_MIDDLE);
  ap_hook_handler(handleRequest, nullptr, nullptr, APR_HOOK_MIDDLE);
}

}  // namespace
}  // namespace orlax

module_struct orlaxdb_module = {
    STANDARD20_MODULE_STUFF,
    nullptr,  // there is no configuration of directories to create,
    nullptr,  // or to merge
    orlax::createServerConfig,
    nullptr,  // a virtual host with a directive of its own starts from the defaults
    orlax::kDirectives,
    orlax::registerHooks,
    AP_MODULE_FLAG_NONE,
};
