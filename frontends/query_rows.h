// The result of an executed query, copied out under the lock that it was executed under.
#pragma once

#include "frontends/copied_rows.h"
#include "query/interpreter.h"

namespace orlax {

// Of a SELECT or DESCRIBE.
inline void copyRows(const CSPARQLinterpret& query, CopiedRows& rows) {
  for (size_t row = 0, count = query.rowCount(); row < count; ++row) rows.addRow(query.row(row));
}

// Of a CONSTRUCT.
inline void copyTriples(CSPARQLinterpret& query, CopiedRows& rows) {
  size_t position = 0;
  while (const ConstructedTriple* triple = query.nextTriple(position)) {
    rows.addTriple(*triple, triple->isConstant);
  }
}

}  // namespace orlax
