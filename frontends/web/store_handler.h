#pragma once

#include "frontends/web/web_request.h"

namespace orlax {

// Runs the action that the query string names and sends its answer. Throws what is to be the error
// reply, with nothing sent and the store lock free.
void storeRequestHandler(WebRequest& request, const ModuleServerConfig& config);

}  // namespace orlax
