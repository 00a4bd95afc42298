// The rules of a query, in the form in which they are evaluated.
//
// A rule at work has a frame: a cell for each of its variables, 0 until that is bound, and a cell
// for each of its constants, bound from the start. An atom is then no more than three cell numbers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "query/rules/term_codes.h"
#include "store/model/rule.h"

namespace orlax {

using CBindingFrame = std::span<TermCode>;

struct Atom {
  // The atom's terms, with 0 for a variable that is not bound.
  CodedTriple applyBindings(std::span<const TermCode> frame) const {
    return {frame[cells[0]], frame[cells[1]], frame[cells[2]]};
  }

  // Binds the atom's variables to those terms of the triple which are not 0. False when a term
  // disagrees with its cell; the frame is then of no use.
  bool unify(const CodedTriple& triple, CBindingFrame frame) const {
    for (Slot slot : kSlots) {
      TermCode& cell = frame[cells[slot]];
      if (!cell) cell = triple[slot];
      if (triple[slot] && cell != triple[slot]) return false;
    }
    return true;
  }

  bool repeatsVariable() const {
    return cells[0] == cells[1] || cells[0] == cells[2] || cells[1] == cells[2];
  }

  std::array<uint32_t, 3> cells;  // by Slot
};

struct Rule {
  // Whether the constants of the head agree with the call.
  bool mayAnswer(const CodedTriple& call) const;

  Atom head;
  std::vector<Atom> body;  // as written, but the negated atoms last
  size_t positiveCount;
  std::vector<TermCode> firstFrame;
};

class RuleProgram {
 public:
  // Leaves out a rule whose head has a variable that no positive atom binds: it derives nothing.
  RuleProgram(std::span<const DBrule> rules, TermCodes& codes);
  RuleProgram(const RuleProgram&) = delete;

  // At least the rules that may answer the call.
  std::span<const Rule* const> candidates(const CodedTriple& call) const;

  bool mayAnswer(const CodedTriple& call) const;

 private:
  using RuleList = std::vector<const Rule*>;

  void index(const Rule& rule);

  std::vector<Rule> rules_;
  RuleList all_;
  RuleList withVariablePredicate_;                      // in the head
  std::unordered_map<TermCode, RuleList> byPredicate_;  // each includes the list above
};

}  // namespace orlax
