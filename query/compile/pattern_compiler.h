// Graph patterns to code that reaches its own end once for each solution.
//
// Patterns run in the order written. For each variable the compiler knows whether the code so far
// binds it on every path, on some or on none, and chooses the cursors by that.
#pragma once

#include <vector>

#include "query/compile/program.h"
#include "query/compile/triple_deriver.h"
#include "query/syntax/dataset.h"
#include "query/syntax/expression.h"
#include "query/syntax/variables.h"

namespace orlax {

class PatternCompiler {
 public:
  // Each triple, OPTIONAL, UNION and GRAPH on the way to a solution is a call of the machine. So
  // many fit a stack of 1 MiB with room to spare.
  static constexpr int kMaxPatternsInSequence = 512;

  // Starts with every variable unbound. `deriver` may be null.
  PatternCompiler(Program& program, const VariableTable& variables, const Dataset& dataset,
                  const TripleDeriver* deriver)
      : program_(program), dataset_(dataset), deriver_(deriver), states_(variables.size()) {}

  // Mistakes are thrown as a mystring.
  void compileGroup(const tBlock_t& group);

  void loadRegister(Slot slot, const term_t& term);

  // Whether the code so far binds the variable on any path.
  bool mayBeBound(uint32_t variable) const { return states_[variable] != State::kUnbound; }

 private:
  enum class State : uint8_t { kUnbound, kBound, kMaybeBound };

  class FilterQueue;

  void compileElement(const pattern_t& pattern);
  void compileTriple(const triple_t& triple);
  void bindFoundTerms(const triple_t& triple, std::array<bool, 3> found);
  void compileOptional(const patOptional_t& block);
  void compileUnion(const tBlock_t& block);
  void compileGraph(const patGraph_t& block);

  // The states where the paths that led to `other` join those that led here.
  void mergeStates(const std::vector<State>& other);

  Program& program_;
  const Dataset& dataset_;
  const TripleDeriver* deriver_;
  std::vector<State> states_;
  int patternsInSequence_ = 0;
};

}  // namespace orlax
