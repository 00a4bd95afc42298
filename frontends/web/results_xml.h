// The SPARQL query results XML document.
#pragma once

#include "query/interpreter.h"
#include "store/support/out_stream.h"

namespace orlax {

// The answer of an executed ASK, or the rows of a SELECT or DESCRIBE. The caller holds the store
// lock. A text that XML cannot hold throws std::runtime_error.
void writeResultsXml(COutStream& out, const CSPARQLinterpret& interpreter);

}  // namespace orlax
