/*
 * Turns stored rules into frames and cell numbers, and finds the rules that may answer a call.
 * Each rule is compiled, dropped if its head could stay unbound, and then indexed by the predicate
 * of its head. The lookups are only a filter: they ignore repeated variables, so a rule they let
 * through can still fail to unify.
 */
#include "query/rules/rule_program.h"

#include <algorithm>

namespace orlax {
namespace {

Atom compileAtom(const DBatom& stored, TermCodes& codes, std::vector<TermCode>& frame) {
  const CodedTriple constants = codes.encode(stored.key);
  const int32_t variables[] = {stored.subjectSlot, stored.predicateSlot, stored.objectSlot};
  Atom atom{};
  for (Slot slot : kSlots) {
    bool isConstant = variables[slot] == DBatom::kConstant;
    // Variables keep their slots and each constant gets a new cell after them: with two variables
    // and p as the first constant, ?x p ?y becomes cells 0, 2, 1. Equal cells in an atom therefore
    // mean a repeated variable.
    atom.cells[slot] = isConstant ? uint32_t(frame.size()) : uint32_t(variables[slot]);
    if (isConstant) frame.push_back(constants[slot]);
  }
  return atom;
}

Rule compileRule(const DBrule& stored, TermCodes& codes) {
  std::vector<TermCode> frame(stored.variableNames.size());
  std::vector<Atom> body;
  for (const auto* atoms : {&stored.body, &stored.negated}) {
    for (const DBatom& atom : *atoms) body.push_back(compileAtom(atom, codes, frame));
  }
  Atom head = compileAtom(stored.head, codes, frame);
  return {head, std::move(body), stored.body.size(), std::move(frame)};
}

bool bindsHead(const Rule& rule) {
  // Constants are nonzero from the start and so count as bound; negated atoms are left out because
  // they bind nothing.
  std::vector<bool> isBound(rule.firstFrame.begin(), rule.firstFrame.end());
  for (const Atom& atom : std::span(rule.body).first(rule.positiveCount)) {
    for (uint32_t cell : atom.cells) isBound[cell] = true;
  }
  return std::all_of(rule.head.cells.begin(), rule.head.cells.end(),
                     [&](uint32_t cell) { return isBound[cell]; });
}

}  // namespace

bool Rule::mayAnswer(const CodedTriple& call) const {
  const CodedTriple constants = head.applyBindings(firstFrame);
  return std::equal(
      call.begin(), call.end(), constants.begin(),
      [](TermCode asked, TermCode given) { return !asked || !given || asked == given; });
}

RuleProgram::RuleProgram(std::span<const DBrule> rules, TermCodes& codes) {
  for (const DBrule& stored : rules) {
    Rule rule = compileRule(stored, codes);
    if (bindsHead(rule)) rules_.push_back(std::move(rule));
  }
  // Indexed only now, since growing rules_ could move the rules that the lists point to.
  for (const Rule& rule : rules_) index(rule);
}

void RuleProgram::index(const Rule& rule) {
  all_.push_back(&rule);
  if (TermCode predicate = rule.head.applyBindings(rule.firstFrame)[kPredicateSlot]) {
    // A new list starts with the variable-predicate rules so far, which keeps the order of the
    // rules: heads with p, a variable and q give p rules 1 and 2, and q rules 2 and 3.
    byPredicate_.try_emplace(predicate, withVariablePredicate_).first->second.push_back(&rule);
  } else {
    withVariablePredicate_.push_back(&rule);
    for (auto& entry : byPredicate_) entry.second.push_back(&rule);
  }
}

std::span<const Rule* const> RuleProgram::candidates(const CodedTriple& call) const {
  if (!call[kPredicateSlot]) return all_;
  auto found = byPredicate_.find(call[kPredicateSlot]);
  return found == byPredicate_.end() ? withVariablePredicate_ : found->second;
}

bool RuleProgram::mayAnswer(const CodedTriple& call) const {
  std::span<const Rule* const> rules = candidates(call);
  return std::any_of(rules.begin(), rules.end(),
                     [&](const Rule* rule) { return rule->mayAnswer(call); });
}

}  // namespace orlax
