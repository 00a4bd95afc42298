// Constraints and expressions, from the loosest operator to the tightest.

#include "query/syntax/builtins.h"
#include "query/syntax/parser.h"
#include "store/support/text.h"

namespace orlax {
namespace {

using Operation = expr_t::Operation;

constexpr TokenSet kContinuesExpression = {token::kOr,
                                           token::kAnd,
                                           '=',
                                           token::kNotEqual,
                                           '<',
                                           '>',
                                           token::kLessOrEqual,
                                           token::kGreaterOrEqual,
                                           '+',
                                           '-',
                                           '*',
                                           '/'};
constexpr TokenSet kInBrackets = {')'};
constexpr TokenSet kInArguments = {',', ')'};

// Null for a token that is no built-in's keyword, so callers can use it both as the test and to
// fetch the row.
const BuiltinSyntax* builtinOf(int code) {
  for (const BuiltinSyntax& syntax : kBuiltins) {
    if (syntax.keyword == code) return &syntax;
  }
  return nullptr;
}

std::optional<Comparison> comparisonOf(int code) {
  switch (code) {
    case '<':
      return Comparison::kLess;
    case token::kLessOrEqual:
      return Comparison::kLessOrEqual;
    case '>':
      return Comparison::kGreater;
    case token::kGreaterOrEqual:
      return Comparison::kGreaterOrEqual;
    case '=':
      return Comparison::kEqual;
    case token::kNotEqual:
      return Comparison::kNotEqual;
    default:
      return std::nullopt;
  }
}

}  // namespace

// A chain such as 1 + 1 + ... grows in height without any bracket.
Expression SparqlParser::withOperands(Expression node, Expression first, Expression second) {
  // Each further sign puts the tree so far under a new node: 1 + 1 has height 2 and 1 + 1 + 1 has
  // height 3. Walks over the tree recurse once for each level, so the height has to be bounded as
  // well as the brackets.
  node->addOperand(std::move(first));
  if (second) node->addOperand(std::move(second));
  checkNesting(node->height);
  return node;
}

// Has to accept the same tokens as the branches of parseConstraint().
bool SparqlParser::atConstraint() { return peek() == '(' || at(kStartsIri) || builtinOf(peek()); }

Expression SparqlParser::parseConstraint() {
  if (at(kStartsIri)) return parseFunctionCall(true);
  if (const BuiltinSyntax* builtin = builtinOf(peek())) return parseBuiltInCall(*builtin);
  return parseBrackettedExpression();
}

Expression SparqlParser::parseBrackettedExpression() {
  Awaiting awaiting(*this, kInBrackets);
  expect('(');
  Expression inner = parseExpression();
  expect(')');
  return inner;
}

Expression SparqlParser::parseExpression() {
  Awaiting awaiting(*this, kContinuesExpression);
  // Brackets and ordinary arguments all come back through parseExpression(), so a guard here meets
  // each level of them.
  Nested nested(*this);
  return parseJunction(token::kOr);
}

// Serves both connectives. The operands of "||" are whole "&&" junctions, which makes "&&" bind
// tighter: a || b && c has the operands a and b && c.
Expression SparqlParser::parseJunction(int connective) {
  bool isOr = connective == token::kOr;
  Operation operation = isOr ? Operation::kOr : Operation::kAnd;
  auto parseOperand = [&] { return isOr ? parseJunction(token::kAnd) : parseRelational(); };

  Expression left = parseOperand();
  while (accept(connective)) {
    Expression right = parseOperand();
    // A chain stays one flat node: for a || b || c the first round makes {a, b} and the second
    // adds c, so a long chain gains no height.
    if (left->operation == operation) {
      left = withOperands(std::move(left), std::move(right));
    } else if (right->operation == operation) {
      // Only brackets can give a right operand with the same connective. Its node is reused and
      // the left operand goes to its end, so a || (b || c) becomes {b, c, a}; the written order is
      // not kept.
      left = withOperands(std::move(right), std::move(left));
    } else {
      left = withOperands(std::make_unique<expr_t>(operation), std::move(left), std::move(right));
    }
  }
  return left;
}

Expression SparqlParser::parseRelational() {
  Expression left = parseAdditive();
  // One comparison at most: in a < b < c the second sign is left for the caller, which does not
  // take it as part of this expression.
  std::optional<Comparison> comparison = comparisonOf(peek());
  if (!comparison) return left;
  take();
  return withOperands(std::make_unique<exprCmp_t>(*comparison), std::move(left), parseAdditive());
}

Expression SparqlParser::parseAdditive() {
  Expression left = parseMultiplicative();
  // The sign must be read before accept() takes its token, and again after each operand. The tree
  // so far becomes the left operand, so 5 - 2 - 1 is (5 - 2) - 1.
  for (int sign = peek(); accept('+') || accept('-'); sign = peek()) {
    left = withOperands(std::make_unique<exprCompute_t>(char(sign)), std::move(left),
                        parseMultiplicative());
  }
  return left;
}

Expression SparqlParser::parseMultiplicative() {
  Expression left = parseUnary();
  // Its whole result is one operand of parseAdditive(), so in 1 + 2 * 3 the product is the right
  // operand of the sum.
  for (int sign = peek(); accept('*') || accept('/'); sign = peek()) {
    left = withOperands(std::make_unique<exprCompute_t>(char(sign)), std::move(left), parseUnary());
  }
  return left;
}

Expression SparqlParser::parseUnary() {
  // Each prefix covers just the primary after it, so !a && b negates a alone. A second prefix
  // needs brackets.
  if (accept(token::kNot)) {
    return withOperands(std::make_unique<expr_t>(Operation::kNot), parsePrimary());
  }
  if (accept('-')) return withOperands(std::make_unique<exprCompute_t>('-'), parsePrimary());
  // A unary plus leaves no node in the tree.
  accept('+');
  return parsePrimary();
}

Expression SparqlParser::parsePrimary() {
  if (peek() == '(') return parseBrackettedExpression();
  if (at(kStartsIri)) return parseFunctionCall(false);
  if (const BuiltinSyntax* builtin = builtinOf(peek())) return parseBuiltInCall(*builtin);
  // Whatever starts nothing else ends up in parseVariable(), which demands a variable.
  return std::make_unique<exprVal_t>(at(kStartsLiteral) ? parseLiteral() : parseVariable());
}

Expression SparqlParser::parseBuiltInCall(const BuiltinSyntax& syntax) {
  Awaiting awaiting(*this, kInArguments);
  Expression call = std::make_unique<exprFunc_t>(syntax.builtin);
  take();
  expect('(');
  // The argument has to be a variable itself, as the test is whether it has a value.
  if (syntax.builtin == Builtin::kBound) {
    call->addOperand(std::make_unique<exprVal_t>(parseVariable()));
  } else {
    for (int i = 0; i < syntax.argumentCount; ++i) {
      if (i > 0) expect(',');
      call->addOperand(parseExpression());
    }
  }
  if (syntax.builtin == Builtin::kRegex && accept(',')) call->addOperand(parseExpression());
  expect(')');
  // The operands were added without withOperands(), so the height is still unchecked.
  checkNesting(call->height);
  return call;
}

// An IRI in an expression is always a call, with or without an argument list.
Expression SparqlParser::parseFunctionCall(bool needsArgumentList) {
  Awaiting awaiting(*this, kInArguments);
  mystring iri = parseIriText();
  auto call = std::make_unique<exprFunc_t>(nullptr);
  // The lexer makes one token of "()", so after a "(" there must be at least one argument. Without
  // a list, a constraint is refused, while in an expression the IRI is a call with no arguments.
  if (!accept(token::kNil) && (needsArgumentList || peek() == '(')) {
    expect('(');
    do {
      call->addOperand(parseExpression());
    } while (accept(','));
    expect(')');
  }
  // The function can be checked only now, when the number of arguments is known.
  call->function = checkSparqlFunction(iri, call->operands.size());
  checkNesting(call->height);
  return call;
}

const sparqlFunctionDescr_t* SparqlParser::checkSparqlFunction(std::string_view iri,
                                                               size_t argumentCount) {
  const sparqlFunctionDescr_t* function = findSparqlFunction(iri);
  // semanticError() must not return, since the pointer is used right after it.
  if (!function) semanticError(concat("function '", iri, "' is unknown"));
  if (size_t(function->argumentCount) != argumentCount) {
    semanticError(
        concat("function '", iri, "' has ", std::to_string(function->argumentCount), " arguments"));
  }
  return function;
}

}  // namespace orlax
