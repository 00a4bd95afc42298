// Isomorphism of large graphs that have many nodes alike, where a search alone would get lost among
// the permutations of equivalent choices.
//
// The two graphs are coloured together. If each colour is as frequent in one as in the other, the
// colours settle all but some cycles (components.h), which are searched one pair of components at a
// time. Where that search takes too long, one node is pinned to each of its possible partners in
// turn, and the colouring starts again from there.
#pragma once

#include <cstdint>

#include "store/model/matching/attributed_graph.h"

namespace orlax {

// `both` holds the two graphs side by side: the first has the nodes below `firstCount`. Needing
// more than about `steps` looks at a node or an edge is a matcherError.
bool halvesAreIsomorphic(const ARGraph_impl& both, NodeId firstCount, int64_t steps);

}  // namespace orlax
