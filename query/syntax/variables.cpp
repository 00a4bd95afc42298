/*
 * Gives names their numbers: a variable's index is its position in one growing vector, so an index
 * stays valid as others are added.
 */
#include "query/syntax/variables.h"

#include <string>

#include "store/support/error_text.h"
#include "store/support/text.h"

namespace orlax {

resTerm_t VariableTable::blankNodeTerm(std::string_view label) {
  return term_t::ofVariable(findOrAdd(concat("__", label), true));
}

resTerm_t VariableTable::newBlankNodeTerm() {
  // The size makes the name unique: with three variables present it is "_3". A labelled node
  // starts with two underscores and cannot clash with it.
  return term_t::ofVariable(add(concat("_", std::to_string(size())), true));
}

std::optional<uint32_t> VariableTable::find(std::string_view name, bool hidden) const {
  for (uint32_t index = 0; index < size(); ++index) {
    if (variables_[index].hidden == hidden && variables_[index].name == name) return index;
  }
  return std::nullopt;
}

uint32_t VariableTable::findOrAdd(std::string_view name, bool hidden) {
  std::optional<uint32_t> index = find(name, hidden);
  return index ? *index : add(name, hidden);
}

// Does not look for the name, so a caller that may meet it twice goes through findOrAdd().
uint32_t VariableTable::add(std::string_view name, bool hidden) {
  if (size() == kMaxCount) {
    throwText(concat("more than ", std::to_string(kMaxCount), " variables and blank nodes"));
  }
  if (variables_.empty()) variables_.reserve(8);
  variables_.push_back({mystring(name), hidden});
  return size() - 1;
}

}  // namespace orlax
