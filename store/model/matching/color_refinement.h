#pragma once

#include <vector>

#include "store/model/matching/attributed_graph.h"

namespace orlax {

// Gives each node a colour, a number below the node count, using as few as possible such that nodes
// of one colour have the same attribute and, for every edge attribute, direction and colour, the
// same number of neighbours. No automorphism maps a node to one of another colour.
//
// Takes O(e log² n) time, however long the chains in the graph are.
std::vector<Attribute> refineColors(const ARGraph_impl& graph);

}  // namespace orlax
