// Isomorphism of large graphs that have many nodes alike, where a search alone would get lost among
// the permutations of equivalent choices.
//
// The two graphs are coloured together (color_refinement.h). If each colour is as frequent in one
// as in the other, the colours settle most of the question: they imply the edges that join all
// nodes of two colours, and the shape of every tree that hangs off the rest. What remains, the
// cycles, falls apart into components, and only those are searched, one pair at a time.
#pragma once

#include "store/model/matching/attributed_graph.h"
#include "store/model/matching/match_graphs.h"

namespace orlax {

// `both` holds the two graphs side by side: the first has the nodes below `firstCount`.
bool halvesAreIsomorphic(const ARGraph_impl& both, NodeId firstCount, SearchBudget& budget);

}  // namespace orlax
