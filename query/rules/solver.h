// Goal-directed evaluation of rules over one set of graphs, with a table of answers for each call.
//
// - A goal that makes a new call is put aside until that call has done all that it can. The table
//   is then complete, unless it depends on the goal's own. So a table that a goal finds incomplete
//   always closes a circle: a positive atom waits for its answers, a negated one is an error.
// - A call is its bound terms. A free variable that an atom repeats is compared in the answers.
// - A call from a rule that no head can answer reads the graphs and gets no table.
// - Nor does a tail call, the first time it is made: its goals work for the caller's table. Else
//   right recursion down a chain would copy each answer into the table of every node before it.
#pragma once

#include <deque>
#include <span>
#include <unordered_map>
#include <vector>

#include "query/rules/agenda.h"
#include "query/rules/answer_table.h"
#include "query/rules/completion_stack.h"
#include "store/model/graph.h"
#include "store/support/result_arena.h"

namespace orlax {

class Solver {
 public:
  Solver(const RuleProgram& program, TermCodes& codes, std::span<const DBgraph> graphs)
      : program_(program), codes_(codes), graphs_(graphs.begin(), graphs.end()) {}

  // The complete table of the call. Throws a mystring when a call depends on its own negation.
  // Any exception leaves tables half filled, and the solver fit only to be destroyed.
  CAnswerTable& getAnswerTable(const CodedTriple& call);

 private:
  struct CallRecord {
    CAnswerTable* table = nullptr;
    const CAnswerTable* tailCaller = nullptr;  // the table for which it ran as a tail call
  };

  // Valid until the next use.
  CallRecord& recordOf(const CodedTriple& call);

  void run();
  CAnswerTable& createTable(const CodedTriple& call, CallRecord& record);
  void evaluateCall(const CodedTriple& call, CAnswerTable& table);
  bool isStoredPredicate(TermCode predicate);

  // These five work on the goal last taken from the agenda, whose frame is frame_.
  void resolveFirstAtom(const CGoal& goal);
  void resolveNegatedAtom(const CGoal& goal);
  void resolveTailCall(const CGoal& goal, const CodedTriple& call, CallRecord& record);
  void suspendForNewCall(const CGoal& goal, const CodedTriple& call, CallRecord& record);
  void addConsumer(const CGoal& goal, CAnswerTable& source);

  void feed(Consumer& consumer);
  bool unify(const Atom& atom, std::span<const TermCode> frame, const CodedTriple& triple);
  void resolveWithAnswer(const CGoal& goal, std::span<const TermCode> frame,
                         const CodedTriple& answer);
  void processGoal(const CGoal& goal, std::span<const TermCode> frame);
  void addAnswer(CAnswerTable& table, CodedTriple answer);

  // `visit` returns false to end the search, which then returns false too.
  template <class Visit>
  bool forEachStored(const CodedTriple& call, const Visit& visit);

  const RuleProgram& program_;
  TermCodes& codes_;
  const std::vector<DBgraph> graphs_;
  std::unordered_map<TermCode, bool> storedPredicates_;

  IndexedSet<CodedTriple> calls_;
  std::vector<CallRecord> records_;  // by the number of the call
  std::deque<CAnswerTable> tables_;

  Agenda agenda_;
  CompletionStack incomplete_;
  CResultArena consumers_;
  std::vector<TermCode> frame_;
  std::vector<TermCode> unified_;  // what unify() last made of a frame
};

}  // namespace orlax
