// All that the compiler and the machine know of rules. A query without FROM RULES has no deriver.
#pragma once

#include <span>

#include "query/syntax/pattern.h"
#include "store/model/graph.h"

namespace orlax {

class TripleDeriver {
 public:
  virtual ~TripleDeriver() = default;

  // Whether a rule may derive a triple that matches, whatever the variables are bound to by then.
  virtual bool isTabledPattern(const triple_t& pattern) const = 0;

  // The triples, stored in the graphs or derived from them, that have the terms of `call` which are
  // not empty; at least one is not. They stay in place while further calls are answered.
  virtual std::span<const DBtripleKey> answers(const DBtripleKey& call,
                                               std::span<const DBgraph> graphs) = 0;
};

}  // namespace orlax
