// The expressions of the syntax tree. As the child of a group, an expression is a FILTER.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "query/function_libraries.h"
#include "query/syntax/pattern.h"

namespace orlax {

// In the order of their instructions.
enum class Comparison { kLess, kLessOrEqual, kGreater, kGreaterOrEqual, kEqual, kNotEqual };

enum class Builtin : uint32_t {
  kStr = 1,
  kRegex,
  kLang,
  kLangMatches,
  kDatatype,
  kBound,
  kSameTerm,
  kIsIri,
  kIsUri,
  kIsBlank,
  kIsLiteral,
};

// These give a term; the other built-ins are tests.
constexpr bool givesValue(Builtin builtin) {
  return builtin == Builtin::kStr || builtin == Builtin::kLang || builtin == Builtin::kDatatype;
}

struct expr_t;
using Expression = std::unique_ptr<expr_t>;

// "||" and "&&" have two operands or more and "!" has one; they need no class of their own.
struct expr_t : pattern_t {
  enum class Operation { kCompare = 1, kOr, kAnd, kValue, kCompute, kCall, kNot };

  explicit expr_t(Operation ofOperation) : pattern_t(Kind::kExpression), operation(ofOperation) {}

  void addOperand(Expression operand) {
    height = std::max(height, operand->height + 1);
    operands.push_back(std::move(operand));
  }

  const Operation operation;
  std::vector<Expression> operands;
  int height = 1;  // of the tree from here down
};

struct exprVal_t : expr_t {
  explicit exprVal_t(term_t value) : expr_t(Operation::kValue), term(std::move(value)) {}

  term_t term;
};

struct exprCmp_t : expr_t {
  explicit exprCmp_t(Comparison how) : expr_t(Operation::kCompare), comparison(how) {}

  Comparison comparison;
};

// With one operand it is the unary minus.
struct exprCompute_t : expr_t {
  explicit exprCompute_t(char how) : expr_t(Operation::kCompute), sign(how) {}

  char sign;  // + - * /
};

struct exprFunc_t : expr_t {
  explicit exprFunc_t(Builtin which) : expr_t(Operation::kCall), builtin(which) {}
  explicit exprFunc_t(const sparqlFunctionDescr_t* which)
      : expr_t(Operation::kCall), function(which) {}

  // One of the two.
  Builtin builtin{};
  const sparqlFunctionDescr_t* function = nullptr;
};

// Calls visit(uint32_t) for every use of a variable.
template <class Visit>
void forEachExpressionVariable(const expr_t& expression, const Visit& visit) {
  if (expression.operation == expr_t::Operation::kValue) {
    const term_t& term = expression.as<exprVal_t>().term;
    if (term.isVariable()) visit(uint32_t(term.variable));
  }
  for (const Expression& operand : expression.operands) forEachExpressionVariable(*operand, visit);
}

}  // namespace orlax
