// The depth-first search for an isomorphism. It keeps its own stack, so any depth is safe.
#pragma once

#include <cstdint>
#include <optional>

#include "store/model/matching/attributed_graph.h"

namespace orlax {

// Whether some one-to-one map of the nodes keeps all edges and attributes. The search can take
// exponential time, so it gives up, and returns nothing, after `steps` looks at a node or an edge.
std::optional<bool> matchGraphs(const ARGraph_impl& first, const ARGraph_impl& second,
                                int64_t steps);

}  // namespace orlax
