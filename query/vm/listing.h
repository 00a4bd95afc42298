// Results as plain text, one row or triple to a line. It is for people: sorted rows and the
// constants of a template have shorter forms than N-Triples, and are not escaped.
#pragma once

#include "query/vm/result_graph.h"
#include "query/vm/result_rows.h"
#include "store/support/out_stream.h"

namespace orlax {

void listRows(COutStream& out, const ResultRows& rows);
void listSortedRows(COutStream& out, const ResultRows& rows);
void listTriples(COutStream& out, ResultGraph& graph);

}  // namespace orlax
