// The answer of one of the store handler's actions.
//
// An action fills it in and never sends. So the client is not waited for under the store lock, and
// an action that fails half way, by throwing its message, has sent nothing.
#pragma once

#include "frontends/web/web_request.h"
#include "store/support/out_stream.h"

namespace orlax {

struct Reply {
  int status = kStatusOk;
  const char* contentType = "text/plain";
  COutStream body;
};

}  // namespace orlax
