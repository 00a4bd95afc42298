// The result of an executed query, copied out under the lock that it was executed under.
#pragma once

#include "frontends/copied_rows.h"
#include "query/interpreter.h"

namespace orlax {

// Of a SELECT or DESCRIBE.
inline void copyRows(const CSPARQLinterpret& query, CopiedRows& rows) {
  const size_t count = query.rowCount();
  if (count > 0) rows.reserve(count, query.row(0).size());
  for (size_t row = 0; row < count; ++row) rows.addRow(query.row(row));
}

// Of a CONSTRUCT.
inline void copyTriples(CSPARQLinterpret& query, CopiedRows& rows) {
  size_t position = 0;
  while (const ConstructedTriple* triple = query.nextTriple(position)) {
    rows.addTriple(*triple, triple->isConstant);
  }
}

}  // namespace orlax
