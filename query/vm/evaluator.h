// The value stack, and the instructions that work on it. Each takes its operands off the stack,
// where the compiler has made sure that they are.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "query/compile/program.h"
#include "query/syntax/expression.h"
#include "query/vm/values.h"

namespace orlax {

class Evaluator {
 public:
  explicit Evaluator(const Program& program) : program_(program) {}

  void push(const vmValue_t& value) { stack_.push_back(value); }
  void clear() { stack_.clear(); }

  // A computed text stays valid until the next value is computed.
  vmValue_t pop() {
    vmValue_t top = stack_.back();
    stack_.pop_back();
    return top;
  }

  // These two push their result, and tell whether it is other than the failed value. Besides
  // + - * /, which give doubles, the operators are & | and !.
  bool evalCompute(char sign);
  bool evalValueBuiltin(Builtin builtin);

  // Any instruction that is a test.
  Truth evalTest(const vmInstr_t& test, std::span<const DBobject> bindings);

 private:
  bool pushResult(const vmValue_t& result);
  vmValue_t textValue(const DBobject& term, std::string_view text);
  vmValue_t applyValueBuiltin(Builtin builtin, const vmValue_t& argument);

  Truth evalCall(const vmInstr_t& call, std::span<const vmValue_t> arguments,
                 std::span<const DBobject> bindings);
  Truth evalBuiltin(Builtin builtin, std::span<const vmValue_t> arguments,
                    std::span<const DBobject> bindings);
  Truth evalVariableRegex(std::span<const vmValue_t> arguments);
  size_t argumentCount(const vmInstr_t& call) const;

  const Program& program_;
  std::vector<vmValue_t> stack_;
  // For each place on the stack, the text of the value that was last computed there.
  std::vector<std::unique_ptr<Spelling>> computedTexts_;
  std::optional<regexHolder_t> lastVariableRegex_;
};

}  // namespace orlax
