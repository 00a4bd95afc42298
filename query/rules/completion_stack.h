// The incomplete tables, oldest first, in groups that depend on each other and so must be completed
// together: the strongly connected components of the calls, found along the path of the search.
#pragma once

#include <vector>

#include "query/rules/answer_table.h"

namespace orlax {

class CompletionStack {
 public:
  // A new table is a group of its own.
  void push(CAnswerTable& table) {
    tables_.push_back(&table);
    leaders_.push_back(&table);
  }

  // The newest group has called an incomplete table, which closes a circle through all between.
  void joinWith(const CAnswerTable& called) {
    while (leaders_.back()->dfn > called.dfn) leaders_.pop_back();
  }

  // For a table whose first call has left nothing to do. If it still leads a group, nothing older
  // can give that group another answer.
  void completeCall(const CAnswerTable& table) {
    if (leaders_.back() != &table) return;
    leaders_.pop_back();
    while (!table.complete) {
      CAnswerTable& member = *tables_.back();
      tables_.pop_back();
      member.complete = true;
      member.waiting = nullptr;
      member.answers.compact();
    }
  }

 private:
  std::vector<CAnswerTable*> tables_;
  std::vector<const CAnswerTable*> leaders_;  // the oldest table of each group
};

}  // namespace orlax
