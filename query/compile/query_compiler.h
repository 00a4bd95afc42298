#pragma once

#include "query/compile/program.h"
#include "query/compile/triple_deriver.h"
#include "query/syntax/query.h"

namespace orlax {

// The whole program of a query, which stores each solution and sorts them if it is a SELECT with
// ORDER BY. `deriver` may be null. Mistakes are thrown as a mystring.
Program compileQuery(const Query& query, const TripleDeriver* deriver);

}  // namespace orlax
