// What is left to search once two graphs have been coloured alike.
//
// The colours of refineColors imply the edges by which a node reaches all nodes of some colour, and
// the shape of every tree that hangs off the other edges. So the two graphs are isomorphic exactly
// when the connected components that remain are, colours included.
#pragma once

#include <cstdint>
#include <vector>

#include "store/model/matching/attributed_graph.h"

namespace orlax {

struct Component {
  NodeId someNode;     // of the whole graph
  ARGraph_impl graph;  // with colours for attributes
};

// `both` holds the two graphs, and each of them has countsInHalf[c] nodes of the colour c. The
// components come in the order of their lowest nodes.
std::vector<Component> unsettledComponents(const ARGraph_impl& both,
                                           const std::vector<Attribute>& colors,
                                           const std::vector<uint32_t>& countsInHalf);

}  // namespace orlax
