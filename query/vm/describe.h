#pragma once

#include "query/syntax/query.h"
#include "query/vm/result_rows.h"

namespace orlax {

// Replaces the solutions of a DESCRIBE by the triples of the default graphs whose subject is in a
// solution or is named by the query: each once, as a row of subject, predicate and object.
void expandDescribe(const Query& query, ResultRows& rows);

}  // namespace orlax
