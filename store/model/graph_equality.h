// Whether two graphs hold the same triples, up to a renaming of blank nodes:
//
//   GraphComparison comparison(first, second);  // under the store lock
//   bool same = comparison.equal();             // needs no lock
#pragma once

#include <memory>

#include "store/model/graph.h"

namespace orlax {

class GraphComparison {
 public:
  // Compares the triples without blank nodes, and reads the others into memory.
  GraphComparison(const DBgraph& first, const DBgraph& second);
  GraphComparison(GraphComparison&&) noexcept;
  ~GraphComparison();

  // Searches for the renaming. Throws a std::exception for graphs that the matcher cannot take.
  bool equal() const;

 private:
  struct BlankParts;
  std::unique_ptr<BlankParts> blankParts_;  // none when the graphs are known to differ
};

}  // namespace orlax
