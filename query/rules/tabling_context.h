// What the rules of one query derive. Nothing of it is stored, and the graphs must not change while
// the context lives.
//
// A triple is derived from the active graphs together, so each set of them has tables of its own.
// After an exception the context is fit only to be destroyed.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "query/compile/triple_deriver.h"
#include "query/rules/rule_program.h"
#include "query/rules/solver.h"
#include "store/model/rule_set.h"

namespace orlax {

class CTablingContext final : public TripleDeriver {
 public:
  explicit CTablingContext(std::span<const RuleSetRef> ruleSets)
      : program_(collectRules(ruleSets), codes_) {}

  bool isTabledPattern(const triple_t& pattern) const override;

  // Each once, in the ascending order of their bytes.
  std::span<const DBtripleKey> answers(const DBtripleKey& call,
                                       std::span<const DBgraph> graphs) override;

 private:
  Solver& solverFor(std::span<const DBgraph> graphs);

  mutable TermCodes codes_;  // asking for a code may make one
  const RuleProgram program_;
  std::map<std::vector<GraphRef>, Solver> solvers_;
  std::vector<GraphRef> graphIds_;  // scratch, so that finding a solver costs no allocation
};

}  // namespace orlax
