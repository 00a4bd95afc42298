// The depth-first search for an isomorphism. It keeps its own stack, so any depth is safe.
#pragma once

#include <cstdint>

#include "store/model/matching/attributed_graph.h"

namespace orlax {

// Bounds the work of one or more searches, which can be exponential in the size of the graphs.
class SearchBudget {
 public:
  // A step is a look at one node or edge.
  explicit SearchBudget(uint64_t steps) : steps_(steps) {}

  void spend(uint64_t steps) {
    if (steps > steps_) matcherError("graphs are too complex to compare");
    steps_ -= steps;
  }

 private:
  uint64_t steps_;
};

// Whether some one-to-one map of the nodes keeps all edges and attributes.
bool matchGraphs(const ARGraph_impl& first, const ARGraph_impl& second, SearchBudget& budget);

}  // namespace orlax
