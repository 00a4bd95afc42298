// The handlers that run the requested file, in a Lua state that lives for that request.
//
// Nothing is sent before the code has ended, so any block of a page may set the status and the
// content type, and a failure is never answered as a success. What they throw is to be the error
// reply.
#pragma once

#include "frontends/web/web_request.h"

namespace orlax {

// Sends the file with each block between "<?lua" and "?>" replaced by what it prints.
void luaPageHandler(WebRequest& request, const ModuleServerConfig& config);

// Sends what the file prints.
void luaScriptHandler(WebRequest& request, const ModuleServerConfig& config);

}  // namespace orlax
