// The terms that the variables have in the solution being searched for, with a trail of the
// variables in the order in which they were bound, so that going back costs only what was done.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "store/model/object.h"

namespace orlax {

class Bindings {
 public:
  explicit Bindings(size_t variableCount) : terms_(variableCount), trail_(variableCount) {}

  // An unbound variable's term is empty.
  const DBobject& operator[](uint32_t variable) const { return terms_[variable]; }
  std::span<const DBobject> all() const { return terms_; }

  // A variable that is bound keeps its term, and the empty term binds nothing.
  void bind(uint32_t variable, const DBobject& term) {
    if (!terms_[variable].empty() || term.empty()) return;
    terms_[variable] = term;
    trail_[boundCount_++] = variable;
  }

  size_t mark() const { return boundCount_; }

  // Unbinds what was bound since the mark was taken.
  void undoTo(size_t mark) {
    while (boundCount_ > mark) terms_[trail_[--boundCount_]] = {};
  }

 private:
  std::vector<DBobject> terms_;
  std::vector<uint32_t> trail_;
  size_t boundCount_ = 0;
};

}  // namespace orlax
