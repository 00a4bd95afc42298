#pragma once

#include <string_view>

#include "query/syntax/query.h"
#include "store/support/out_stream.h"

namespace orlax {

// Fills a query that has only its base. Throws as a TokenReader does.
void parseQuery(std::string_view text, COutStream& messages, Query& query);

}  // namespace orlax
