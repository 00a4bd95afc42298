// The answers to one call, and the goals that make and read them.
#pragma once

#include <cstdint>
#include <vector>

#include "query/rules/indexed_set.h"
#include "query/rules/rule_program.h"

namespace orlax {

struct CAnswerTable;

// A rule that is proved up to an atom of its body. Its frame is kept beside it.
struct CGoal {
  bool isProved() const { return step == rule->body.size(); }
  bool isNegated() const { return step >= rule->positiveCount; }
  const Atom& atom() const { return rule->body[step]; }
  CGoal next() const { return {rule, table, step + 1}; }

  const Rule* rule;
  CAnswerTable* table;  // gets the head once the body is proved
  uint32_t step;
};

// A goal whose atom is answered by a table that is still growing. It is either on the agenda or,
// having read every answer so far, among the table's waiting consumers.
struct Consumer {
  CGoal goal;
  CBindingFrame frame;
  CAnswerTable* source = nullptr;
  uint32_t answersRead = 0;
  Consumer* nextWaiting = nullptr;
};

struct CAnswerTable {
  CAnswerTable(const CodedTriple& ofCall, uint32_t number) : call(ofCall), dfn(number) {}

  const CodedTriple call;
  const uint32_t dfn;  // tables are numbered in the order of their first calls
  bool complete = false;
  IndexedSet<CodedTriple> answers;
  Consumer* waiting = nullptr;
  std::vector<DBtripleKey> sortedAnswers;  // made when the query itself first reads the table
};

}  // namespace orlax
