// The two actions that change the store. Each reads and decodes its whole form before it takes the
// lock, and then either commits or throws its message with the store unchanged.
#pragma once

#include "frontends/web/web_request.h"

namespace orlax {

// Creates or replaces the graph `uri` from the document `rdf`, which is in `format`.
void uploadAction(WebRequest& request);

// Applies the SPARQL/Update request `sparql`.
void updateAction(WebRequest& request);

}  // namespace orlax
