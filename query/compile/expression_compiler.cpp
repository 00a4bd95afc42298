#include "query/compile/expression_compiler.h"

#include "store/support/error_text.h"

namespace orlax {
namespace {

using Operation = expr_t::Operation;
using enum Opcode;

bool isValueCall(const expr_t& expression) {
  return expression.operation == Operation::kCall &&
         givesValue(expression.as<exprFunc_t>().builtin);
}

const term_t* constantOf(const expr_t& expression) {
  if (expression.operation != Operation::kValue) return nullptr;
  const term_t& term = expression.as<exprVal_t>().term;
  return term.isVariable() ? nullptr : &term;
}

std::string_view requireString(const term_t& constant, std::string_view complaint) {
  if (constant.value.datatype != wellKnown.xsdString) throwText(complaint);
  return constant.spelling.text;
}

}  // namespace

void ExpressionCompiler::compileFilter(const expr_t& expression) {
  LabelList passes;
  compileExpression(expression, true, passes);
  program_.emit(RETURN);
  program_.fixUp(passes);
}

void ExpressionCompiler::compileExpression(const expr_t& expression, bool wanted,
                                           LabelList& exits) {
  Operation operation = expression.operation;
  if (operation == Operation::kNot) {
    compileExpression(*expression.operands[0], !wanted, exits);
  } else if (operation == (wanted ? Operation::kOr : Operation::kAnd)) {
    for (const Expression& operand : expression.operands) {
      compileExpression(*operand, wanted, exits);
    }
  } else if (operation == Operation::kOr || operation == Operation::kAnd) {
    compileAllOf(expression, wanted, exits);
  } else if (!wanted && isValueCall(expression)) {
    compileNegatedValueCall(expression.as<exprFunc_t>(), exits);
  } else {
    emitExit(compileTest(expression), wanted, exits);
  }
}

void ExpressionCompiler::compileAllOf(const expr_t& junction, bool wanted, LabelList& exits) {
  LabelList misses;
  for (size_t i = 0; i + 1 < junction.operands.size(); ++i) {
    LabelList hits;
    compileExpression(*junction.operands[i], wanted, hits);
    misses.push_back(program_.emit(GOTO));
    program_.fixUp(hits);
  }
  compileExpression(*junction.operands.back(), wanted, exits);
  program_.fixUp(misses);
}

// Like any negated call, it passes when the call fails.
void ExpressionCompiler::compileNegatedValueCall(const exprFunc_t& call, LabelList& exits) {
  compileOperands(call);
  uint32_t succeeded = program_.emit(BUILTIN, uint32_t(call.builtin));
  program_.emit(CLEARSTACK);
  exits.push_back(program_.emit(GOTO));
  program_.fixUp(succeeded);
  emitExit({TRUTH}, false, exits);
}

void ExpressionCompiler::emitExit(Test test, bool wanted, LabelList& exits) {
  if (wanted) {
    exits.push_back(program_.emit(test.opcode, test.argument));
  } else {
    program_.emit(test.opcode, test.argument, program_.here() + 2, Outcome::kJumpUnlessFalse);
    exits.push_back(program_.emit(GOTO));
  }
}

ExpressionCompiler::Test ExpressionCompiler::compileTest(const expr_t& expression) {
  if (expression.operation == Operation::kCompare) {
    compileOperands(expression);
    return {Opcode(int(LT) + int(expression.as<exprCmp_t>().comparison))};
  }
  if (expression.operation != Operation::kCall || isValueCall(expression)) {
    compileOperand(expression);
    return {TRUTH};
  }
  const auto& call = expression.as<exprFunc_t>();
  if (!call.function) return compileBuiltin(call);
  compileOperands(call);
  program_.functions.push_back(call.function);
  return {FUNCTION, uint32_t(program_.functions.size() - 1)};
}

ExpressionCompiler::Test ExpressionCompiler::compileBuiltin(const exprFunc_t& call) {
  if (call.builtin == Builtin::kRegex) return compileRegex(call);
  if (call.builtin == Builtin::kBound) {
    emitPush(DBobject::ofInteger(call.operands[0]->as<exprVal_t>().term.variable));
  } else {
    compileOperands(call);
  }
  return {BUILTIN, uint32_t(call.builtin)};
}

ExpressionCompiler::Test ExpressionCompiler::compileRegex(const exprFunc_t& call) {
  const term_t noFlags{term_t::kConstant, DBobject::ofLiteral({}, wellKnown.xsdString), {}};
  bool hasFlags = call.operands.size() == 3;
  const term_t* pattern = constantOf(*call.operands[1]);
  const term_t* flags = hasFlags ? constantOf(*call.operands[2]) : &noFlags;

  if (pattern && flags) {
    std::string_view text = requireString(*pattern, "regex pattern must be literal string");
    regexHolder_t holder(text, requireString(*flags, "regex options must be literal string"));
    compileOperand(*call.operands[0]);
    program_.regexes.push_back(std::move(holder));
    return {REGEX, uint32_t(program_.regexes.size() - 1)};
  }
  if (pattern && call.operands[2]->operation != Operation::kValue) {
    throwText("unknown error (bad expression)");
  }
  compileOperands(call);
  if (!hasFlags) program_.emitConstant(PUSH, 0, noFlags);
  return {BUILTIN, uint32_t(Builtin::kRegex)};
}

void ExpressionCompiler::compileOperands(const expr_t& expression) {
  for (const Expression& operand : expression.operands) compileOperand(*operand);
}

void ExpressionCompiler::compileOperand(const expr_t& expression) {
  switch (expression.operation) {
    case Operation::kValue:
      if (const term_t* constant = constantOf(expression)) {
        program_.emitConstant(PUSH, 0, *constant);
      } else {
        program_.emit(PUSHVAR, 0, expression.as<exprVal_t>().term.variable);
      }
      return;
    case Operation::kCompute:
      if (expression.operands.size() == 1) emitPush(DBobject::ofInteger(0));
      compileOperands(expression);
      return emitCompute(expression.as<exprCompute_t>().sign);
    case Operation::kNot:
      compileOperands(expression);
      return emitCompute('!');
    case Operation::kOr:
    case Operation::kAnd:
      for (size_t i = 0; i < expression.operands.size(); ++i) {
        compileOperand(*expression.operands[i]);
        if (i > 0) emitCompute(expression.operation == Operation::kOr ? '|' : '&');
      }
      return;
    case Operation::kCompare:
    case Operation::kCall:
      Test test = isValueCall(expression) ? compileBuiltin(expression.as<exprFunc_t>())
                                          : compileTest(expression);
      program_.emit(test.opcode, test.argument, program_.here() + 1, Outcome::kPush);
  }
}

void ExpressionCompiler::emitPush(const DBobject& value) {
  program_.emitConstant(PUSH, 0, {term_t::kConstant, value, {}});
}

void ExpressionCompiler::emitCompute(char sign) {
  program_.emit(COMPUTE, sign, program_.here() + 1);
}

}  // namespace orlax
