// The variables of a request, numbered in the order in which the text first names them. Blank nodes
// are hidden variables: no name finds them, and "*" does not project them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "query/syntax/term.h"
#include "store/support/mystring.h"

namespace orlax {

class VariableTable {
 public:
  // Keeps the searches by name, and the compiler's work for each group, short.
  static constexpr size_t kMaxCount = 4096;

  // These three add a variable that is new, and throw a mystring when there are too many.
  uint32_t variableIndex(std::string_view name) { return findOrAdd(name, false); }
  resTerm_t blankNodeTerm(std::string_view label);
  resTerm_t newBlankNodeTerm();

  std::optional<uint32_t> findVariable(std::string_view name) const { return find(name, false); }

  uint32_t size() const { return uint32_t(variables_.size()); }
  std::string_view name(uint32_t index) const { return variables_[index].name; }
  bool isHidden(uint32_t index) const { return variables_[index].hidden; }

 private:
  struct Variable {
    mystring name;
    bool hidden;
  };

  std::optional<uint32_t> find(std::string_view name, bool hidden) const;
  uint32_t findOrAdd(std::string_view name, bool hidden);
  uint32_t add(std::string_view name, bool hidden);

  std::vector<Variable> variables_;
};

}  // namespace orlax
