// What an evaluation has still to do, the last added first. It stands in for the machine stack, so
// that only memory limits the depth of a derivation.
#pragma once

#include <span>
#include <variant>
#include <vector>

#include "query/rules/answer_table.h"

namespace orlax {

class Agenda {
 public:
  // A goal to go on with, a consumer with answers to read, or a table whose first call is over.
  using Task = std::variant<CGoal, Consumer*, CAnswerTable*>;

  bool empty() const { return tasks_.empty(); }

  void add(const CGoal& goal, std::span<const TermCode> frame) {
    tasks_.emplace_back(goal);
    cells_.insert(cells_.end(), frame.begin(), frame.end());
  }
  void add(Consumer& consumer) { tasks_.emplace_back(&consumer); }
  void add(CAnswerTable& table) { tasks_.emplace_back(&table); }

  // The frame of a goal goes to `frame`.
  Task take(std::vector<TermCode>& frame) {
    Task task = tasks_.back();
    tasks_.pop_back();
    if (const CGoal* goal = std::get_if<CGoal>(&task)) {
      size_t start = cells_.size() - goal->rule->firstFrame.size();
      frame.assign(cells_.begin() + start, cells_.end());
      cells_.resize(start);
    }
    return task;
  }

 private:
  std::vector<Task> tasks_;
  std::vector<TermCode> cells_;  // the frames of the goals, one after the other
};

}  // namespace orlax
