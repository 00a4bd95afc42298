// The boundary between httpd and the three request handlers.

#include "frontends/web/host_interface.h"
#include "frontends/web/lua_handlers.h"
#include "frontends/web/store_handler.h"
#include "store/support/error_text.h"

namespace orlax {
namespace {

using Handler = void (*)(WebRequest&, const ModuleServerConfig&);

void answer(Handler handler, WebRequest& request, const ModuleServerConfig& config) {
  try {
    handler(request, config);
  } catch (...) {
    sendErrorReply(request, currentErrorText());
  }
}

template <Handler handler>
void requestHandler(request_rec* record, const ModuleServerConfig* config) noexcept {
  WebRequest request(record);
  try {
    answer(handler, request, *config);
  } catch (...) {
    sendErrorReply(request, "not enough memory");  // not even for the text of the first error
  }
}

}  // namespace

void SetApacheHandlers(HostFunctions host, RequestHandler* store, RequestHandler* luaPage,
                       RequestHandler* luaScript) {
  setHostFunctions(host);
  *store = requestHandler<storeRequestHandler>;
  *luaPage = requestHandler<luaPageHandler>;
  *luaScript = requestHandler<luaScriptHandler>;
}

}  // namespace orlax
