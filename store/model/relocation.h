#pragma once

#include <cstddef>
#include <string_view>

#include "store/model/graph.h"

namespace orlax {

// Makes the URIs of a graph that begin with one prefix begin with another, and returns the number
// of triples that had such a URI. Relative prefixes are resolved against the store's base, and a
// bare host gets its "/". Datatypes stay as they are. The caller commits.
size_t relocateGraph(GraphRef id, std::string_view oldPrefix, std::string_view newPrefix);

}  // namespace orlax
