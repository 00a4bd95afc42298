/*
 * Emits code in which each pattern is followed by everything that comes after it, so a pattern
 * with three solutions runs the rest three times. compileGroup walks the children in order, and
 * OPTIONAL, UNION and GRAPH come back to it for their blocks. states_ describes the bindings at
 * the point where the next instruction goes, so it has to change in step with the emitted code;
 * cursors and FILTERs are placed by it.
 */
#include "query/compile/pattern_compiler.h"

#include <algorithm>

#include "query/compile/expression_compiler.h"
#include "store/support/error_text.h"
#include "store/support/text.h"

namespace orlax {

using enum Opcode;
using Kind = pattern_t::Kind;

// The FILTERs of a group that have been passed but not yet compiled. A FILTER tests the solutions
// of its whole group, so it waits while a later pattern can still bind one of its variables.
class PatternCompiler::FilterQueue {
 public:
  FilterQueue(const tBlock_t& group, const std::vector<State>& states)
      : group_(group), states_(states) {}

  // Gives the FILTERs that can run once the group's child of that index has.
  std::vector<const expr_t*> readyAfter(size_t child) {
    const pattern_t& pattern = *group_.children[child];
    if (pattern.kind == Kind::kExpression) {
      const auto* filter = &pattern.as<expr_t>();
      if (lastBinders_.empty()) findLastBinders();
      if (!mustWait(*filter, child)) return {filter};
      waiting_.push_back(filter);
      return {};
    }
    std::vector<const expr_t*> ready;
    std::erase_if(waiting_, [&](const expr_t* filter) {
      if (mustWait(*filter, child)) return false;
      ready.push_back(filter);
      return true;
    });
    return ready;
  }

 private:
  void findLastBinders() {
    lastBinders_.resize(states_.size() + 1);  // not empty, even without variables
    for (size_t child = 0; child < group_.children.size(); ++child) {
      forEachPatternVariable(*group_.children[child],
                             [&](uint32_t variable) { lastBinders_[variable] = child; });
    }
  }

  // A variable bound on every path is settled, and one that no child binds keeps 0, which is never
  // above `child`. In { ?s :p ?a . FILTER(?b > 1) . ?s :q ?b } the last binder of ?b is 2, so the
  // FILTER waits at child 1 and is released after child 2. After the last child nothing can still
  // wait.
  bool mustWait(const expr_t& filter, size_t child) const {
    bool wait = false;
    forEachExpressionVariable(filter, [&](uint32_t variable) {
      wait |= states_[variable] != State::kBound && lastBinders_[variable] > child;
    });
    return wait;
  }

  const tBlock_t& group_;
  const std::vector<State>& states_;
  std::vector<size_t> lastBinders_;  // for each variable, the last child that can bind it
  std::vector<const expr_t*> waiting_;
};

void PatternCompiler::compileGroup(const tBlock_t& group) {
  FilterQueue filters(group, states_);
  for (size_t child = 0; child < group.children.size(); ++child) {
    if (group.children[child]->kind != Kind::kExpression) compileElement(*group.children[child]);
    for (const expr_t* filter : filters.readyAfter(child)) {
      ExpressionCompiler(program_).compileFilter(*filter);
    }
  }
}

void PatternCompiler::compileElement(const pattern_t& pattern) {
  if (++patternsInSequence_ > kMaxPatternsInSequence) {
    throwText(concat("more than ", std::to_string(kMaxPatternsInSequence), " patterns to join"));
  }
  if (pattern.kind == Kind::kTriple) return compileTriple(pattern.as<triple_t>());
  if (pattern.kind == Kind::kOptional) return compileOptional(pattern.as<patOptional_t>());
  if (pattern.kind == Kind::kGraph) return compileGraph(pattern.as<patGraph_t>());
  compileUnion(pattern.as<tBlock_t>());
}

void PatternCompiler::compileTriple(const triple_t& triple) {
  std::array<bool, 3> known{};
  bool decidedAtRunTime = false;
  program_.emit(CLEAR_SPO);
  for (Slot slot : {kObjectSlot, kPredicateSlot, kSubjectSlot}) {
    const term_t& term = triple.terms[slot];
    State state = term.isVariable() ? states_[term.variable] : State::kBound;
    known[slot] = state != State::kUnbound;
    decidedAtRunTime |= state == State::kMaybeBound;
    if (known[slot]) loadRegister(slot, term);
  }

  // With ?s bound, a constant predicate and ?o unbound, cursorFor gets 1, 1, 0, which is index 6,
  // CURSOR_SP. If a variable is bound on only some paths, the machine has to choose by the
  // registers it finds filled.
  Opcode cursor = decidedAtRunTime ? CURSOR_ANY : cursorFor(known[0], known[1], known[2]);
  bool tabled = deriver_ && cursor != CURSOR_ALL && deriver_->isTabledPattern(triple);
  program_.emit(cursor, tabled, program_.here() + 2);
  program_.emit(RETURN);

  std::array<bool, 3> found{};
  for (size_t slot = 0; slot < found.size(); ++slot) {
    // A register loaded from a surely bound variable needs no binding back. Under CURSOR_ANY every
    // variable is bound from the triple, because one that was loaded may have been empty.
    found[slot] = triple.terms[slot].isVariable() && (decidedAtRunTime || !known[slot]);
  }
  bindFoundTerms(triple, found);
}

void PatternCompiler::loadRegister(Slot slot, const term_t& term) {
  if (term.isVariable()) {
    program_.emit(SET_REG_VAR, slot, term.variable);
  } else {
    program_.emitConstant(term.value.isLiteral() ? SET_OBJ_LIT : SET_REG_RES, slot, term);
  }
}

void PatternCompiler::bindFoundTerms(const triple_t& triple, std::array<bool, 3> found) {
  for (uint32_t first = 0; first < found.size(); ++first) {
    for (uint32_t second = first + 1; second < found.size(); ++second) {
      // In ?x :p ?x the cursor fills both slots independently, so differing terms are dropped
      // before anything is bound. A repeated variable has one state, so found[first] holds for its
      // second slot too.
      if (found[first] && triple.terms[first].variable == triple.terms[second].variable) {
        program_.emit(RETURN_IF, second, first);
      }
    }
  }
  for (uint32_t slot = 0; slot < found.size(); ++slot) {
    if (!found[slot]) continue;
    program_.emit(SET_VAR_REG, slot, triple.terms[slot].variable);
    states_[triple.terms[slot].variable] = State::kBound;
  }
}

// The call runs the block, and the rest for each of its solutions. Only when none got as far as
// setting the flag does the rest run without the block.
void PatternCompiler::compileOptional(const patOptional_t& block) {
  uint32_t flag = program_.flagCount++;
  uint32_t savedSet = program_.savedSetCount++;
  program_.emit(SAVEVARS, savedSet);
  program_.emit(SET_FLAG, flag, 0);
  uint32_t call = program_.emit(CALL);
  uint32_t unmatched = program_.emit(IF_NOTFLAG, flag);
  program_.emit(RESTOREVARS, savedSet);
  program_.emit(RETURN);
  program_.fixUp(unmatched);
  program_.emit(RESTOREVARS, savedSet);
  uint32_t skip = program_.emit(GOTO);

  std::vector<State> before = states_;
  program_.fixUp(call);
  compileGroup(block);
  // Comes after the block's FILTERs, so a solution that they reject counts as no match and the
  // rest still runs once without the block.
  program_.emit(SET_FLAG, flag, 1);
  program_.fixUp(skip);
  mergeStates(before);
}

// Calls the branches in turn from the same saved bindings. They all jump to one shared
// continuation, so the rest is emitted once but runs for each solution of each branch.
void PatternCompiler::compileUnion(const tBlock_t& block) {
  uint32_t savedSet = program_.savedSetCount++;
  LabelList calls;
  for (size_t i = 0; i < block.children.size(); ++i) {
    program_.emit(i == 0 ? SAVEVARS : RESTOREVARS, savedSet);
    calls.push_back(program_.emit(CALL));
  }
  program_.emit(RETURN);

  const std::vector<State> before = states_;
  const int patternsBefore = patternsInSequence_;
  int longest = 0;
  LabelList ends;
  for (size_t i = 0; i < block.children.size(); ++i) {
    // A branch starts from the states before the UNION, while the merged result of the earlier
    // ones is kept aside. A variable bound in one branch but not in another ends as kMaybeBound.
    std::vector<State> afterEarlier = std::exchange(states_, before);
    patternsInSequence_ = patternsBefore;
    program_.fixUp(calls[i]);
    compileGroup(block.children[i]->as<tBlock_t>());
    ends.push_back(program_.emit(GOTO));
    if (i > 0) mergeStates(afterEarlier);
    longest = std::max(longest, patternsInSequence_);
  }
  // Only one branch lies on the way to a solution: from a count of 11, branches that end at 14 and
  // 16 go on from 16, not from 19.
  patternsInSequence_ = longest;
  program_.fixUp(ends);
}

void PatternCompiler::compileGraph(const patGraph_t& block) {
  uint32_t body = program_.here() + 2;
  if (block.graph.isVariable()) {
    program_.emit(CALL_FOR_VARIABLE, body, block.graph.variable);
    // Set before the block is compiled, so that patterns inside it can use the variable as a known
    // term.
    states_[block.graph.variable] = State::kBound;
  } else if (std::optional<DBgraph> graph = dataset_.graphForIri(block.graph.spelling.text)) {
    program_.emit(CALL_WITH_GRAPH, body, uint32_t(program_.graphs.size()));
    program_.graphs.push_back(std::move(*graph));
  }
  // For an IRI that the dataset does not have, no call was emitted. This RETURN is then all that
  // runs, and the GRAPH has no solutions, though its block is still compiled.
  program_.emit(RETURN);
  compileGroup(block);
  program_.emit(LEAVE_GRAPH);
}

void PatternCompiler::mergeStates(const std::vector<State>& other) {
  for (size_t variable = 0; variable < states_.size(); ++variable) {
    if (states_[variable] != other[variable]) states_[variable] = State::kMaybeBound;
  }
}

}  // namespace orlax
