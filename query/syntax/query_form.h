/*
 * Names the query forms and how SELECT treats duplicate rows.
 */
#pragma once

namespace orlax {

enum class QueryForm { kNone = 0, kSelect = 1, kConstruct = 2, kDescribe = 3, kAsk = 4 };

enum class Duplicates { kKept = 0, kDistinct = 1, kReduced = 2 };

}  // namespace orlax
