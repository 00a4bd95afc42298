// The triples that the rows of a CONSTRUCT or a DESCRIBE stand for; for other forms, none.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "formats/writers/result_writers.h"
#include "query/syntax/query.h"
#include "query/vm/result_rows.h"

namespace orlax {

// A blank node that the template makes is a term of the kind kBlank, whose label is that of no
// stored node in the result.
struct ConstructedTriple : ResultTriple {
  // For subject, predicate and object: whether the template spells the term out.
  std::array<bool, 3> isConstant;
};

class ResultGraph {
 public:
  // Both must outlive it, and stay as they are.
  ResultGraph(const Query& query, const ResultRows& rows);

  // Leaves out the triples that have an unbound or an ill-placed term. `position` starts at 0 and
  // is advanced; null at the end. Valid until the next call.
  const ConstructedTriple* nextTriple(size_t& position);

 private:
  bool instantiate(const triple_t& pattern, size_t row);
  std::optional<ResultTerm> termOf(const term_t& term, size_t row, std::string& label);
  const std::string& freshLabelPrefix();

  const Query& query_;
  const ResultRows& rows_;
  std::vector<uint32_t> columnOfVariable_;
  std::string freshLabelPrefix_;

  ConstructedTriple triple_{};
  std::array<std::string, 3> labels_;  // of the blank nodes in triple_
};

}  // namespace orlax
