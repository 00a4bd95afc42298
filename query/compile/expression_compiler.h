// Expressions to code.
//
// - An operand's code leaves exactly one value on the stack, which may be "failed", and never
//   jumps away. A condition's code leaves the stack as it was.
// - A condition is true, false or in error. An error passes neither as it is nor negated, but
//   "true || error" is true and "false && error" is false.
// - Mistakes are thrown as a mystring.
#pragma once

#include "query/compile/program.h"
#include "query/syntax/expression.h"

namespace orlax {

class ExpressionCompiler {
 public:
  explicit ExpressionCompiler(Program& program) : program_(program) {}

  // Code that returns unless the expression is true.
  void compileFilter(const expr_t& expression);

  void compileOperand(const expr_t& expression);

 private:
  // The instruction that decides a condition once its operands are on the stack.
  struct Test {
    Opcode opcode;
    uint32_t argument = 0;
  };

  // Code that jumps by one of `exits` when the expression is `wanted`, and else runs off its end.
  void compileExpression(const expr_t& expression, bool wanted, LabelList& exits);
  void compileAllOf(const expr_t& junction, bool wanted, LabelList& exits);
  void compileNegatedValueCall(const exprFunc_t& call, LabelList& exits);
  void emitExit(Test test, bool wanted, LabelList& exits);

  // Each compiles the operands, and leaves the instruction to its caller.
  Test compileTest(const expr_t& expression);
  Test compileBuiltin(const exprFunc_t& call);
  Test compileRegex(const exprFunc_t& call);
  void compileOperands(const expr_t& expression);

  void emitPush(const DBobject& value);
  void emitCompute(char sign);

  Program& program_;
};

}  // namespace orlax
