// The lists of all graphs and of all rule sets, in the order of their URIs: an HTML page that links
// back to the store handler, or an RDF/XML document. Both hold the store lock shared.
#pragma once

#include "frontends/web/reply.h"

namespace orlax {

void graphsCatalogue(const WebRequest& request, bool asRdf, Reply& reply);
void rulesCatalogue(const WebRequest& request, bool asRdf, Reply& reply);

}  // namespace orlax
