/*
 * Evaluates the expressions of filters on a stack of values. evalCompute() and evalValueBuiltin()
 * replace their operands by a result, while evalTest() takes its operands off and returns a Truth
 * without pushing anything. Errors travel as values: a failed operand fails what is computed from
 * it, unless the other side decides an "&&" or "||". Texts made on the way are kept in
 * computedTexts_, one slot for each depth of the stack.
 */
#include "query/vm/evaluator.h"

#include "formats/writers/triple_writer.h"
#include "query/syntax/builtins.h"
#include "query/vm/function_call.h"
#include "store/support/text.h"

namespace orlax {
namespace {

// The result is a double whatever the operands were. Division by zero fails instead of giving an
// infinity.
vmValue_t arithmetic(char sign, const vmValue_t& left, const vmValue_t& right) {
  if (!isNumber(left.term) || !isNumber(right.term)) return kFailedValue;
  double x = numberOf(left), y = numberOf(right);
  if (sign == '/' && y == 0) return kFailedValue;
  return {DBobject::ofDouble(sign == '+'   ? x + y
                             : sign == '-' ? x - y
                             : sign == '*' ? x * y
                                           : x / y)};
}

// "&&" when `decisive` is false, "||" when it is true.
Truth junction(Truth decisive, Truth a, Truth b) {
  // An error loses to a decisive side: error || true is true, but error && true is an error.
  // Neither side being decisive, b is the answer unless a is an error.
  if (a == decisive || b == decisive) return decisive;
  return a == Truth::kError ? a : b;
}

Truth negation(Truth truth) {
  return truth == Truth::kError ? truth : truthOf(truth == Truth::kFalse);
}

bool isBlank(const vmValue_t& value) {
  return value.term.isResource() && isBlankText(ValueText(value).text());
}

Truth langMatches(const vmValue_t& tagValue, const vmValue_t& rangeValue) {
  ValueText tagText(tagValue), rangeText(rangeValue);
  std::string_view tag = tagText.text(), range = rangeText.text();
  if (tag.empty() || range == "*") return truthOf(!tag.empty());
  // The range must end where a subtag of the tag ends: "en" matches "en-GB", whose third character
  // is '-', but not "eng". A tag shorter than the range passes here and fails the comparison, as
  // its text is shorter.
  bool endsAtSubtag = tag.size() <= range.size() || tag[range.size()] == '-';
  return truthOf(endsAtSubtag && equalsIgnoringCase(tag.substr(0, range.size()), range));
}

// A native value has no text; an unbound one has the empty text.
Truth matchRegex(const regexHolder_t& regex, const vmValue_t& subject) {
  if (subject.term.isNative()) return Truth::kCallFailed;
  return truthOf(regex.matches(ValueText(subject).text()));
}

}  // namespace

// A failed value is pushed too, so the depth of the stack does not depend on success.
bool Evaluator::pushResult(const vmValue_t& result) {
  push(result);
  return !hasFailed(result);
}

bool Evaluator::evalCompute(char sign) {
  // The right operand was pushed last, so it comes off first; '!' has no other.
  vmValue_t right = pop();
  if (sign == '!') return pushResult(valueOfTruth(negation(effectiveTruth(right))));
  vmValue_t left = pop();
  if (sign != '&' && sign != '|') return pushResult(arithmetic(sign, left, right));
  return pushResult(
      valueOfTruth(junction(truthOf(sign == '|'), effectiveTruth(left), effectiveTruth(right))));
}

bool Evaluator::evalValueBuiltin(Builtin builtin) {
  // The argument is popped before the call, so textValue() sees the depth at which the result will
  // be pushed.
  return pushResult(applyValueBuiltin(builtin, pop()));
}

// The value that is pushed next. `text` may be that of the value which was there before.
vmValue_t Evaluator::textValue(const DBobject& term, std::string_view text) {
  if (computedTexts_.size() <= stack_.size()) computedTexts_.resize(stack_.size() + 1);
  // Held by pointer, so that the values on the stack can still refer to their spellings when the
  // vector grows. The next text computed at this depth overwrites the slot.
  std::unique_ptr<Spelling>& spelling = computedTexts_[stack_.size()];
  if (!spelling) spelling = std::make_unique<Spelling>();
  spelling->text = text;
  return {term, spelling.get()};
}

vmValue_t Evaluator::applyValueBuiltin(Builtin builtin, const vmValue_t& argument) {
  const DBobject& term = argument.term;
  const DBobject string = DBobject::ofLiteral({}, wellKnown.xsdString);
  if (term.empty() || (builtin != Builtin::kStr && !term.isLiteral())) return kFailedValue;

  if (builtin == Builtin::kDatatype) {
    DBobject datatype = DBobject::ofResource(term.datatype);
    // An unheld datatype has no resource in the store that could give its IRI, so the text goes
    // along with the value.
    if (term.datatype != kUnheldResource) return {datatype};
    return textValue(datatype, datatypeIri(argument));
  }
  ValueText text(argument);
  if (builtin == Builtin::kLang) return textValue(string, text.language());
  // A native literal holds a value and no text, so its text is made here.
  if (term.isNative()) return textValue(string, CTriple2stream::lexicalForm(term));
  if (term.isResource() && isBlankText(text.text())) return kFailedValue;
  return textValue(string, text.text());
}

Truth Evaluator::evalTest(const vmInstr_t& test, std::span<const DBobject> bindings) {
  if (test.opcode == Opcode::TRUTH) return effectiveTruth(pop());
  // Relies on the order of Opcode: the comparisons start at LT, and the calls come before it.
  if (test.opcode >= Opcode::LT) {
    vmValue_t right = pop();
    return compareOperands(test.opcode, pop(), right);
  }
  size_t count = argumentCount(test);
  // The arguments are read where they lie on the stack, so they are removed only after the call.
  Truth truth = evalCall(test, std::span(stack_).last(count), bindings);
  stack_.resize(stack_.size() - count);
  return truth;
}

size_t Evaluator::argumentCount(const vmInstr_t& call) const {
  // The pattern of REGEX is already compiled in the program, which leaves only the subject on the
  // stack. The builtin takes subject, pattern and flags.
  if (call.opcode == Opcode::REGEX) return 1;
  if (call.opcode == Opcode::FUNCTION) return program_.functions[call.argument]->argumentCount;
  auto builtin = Builtin(call.argument);
  return builtin == Builtin::kRegex ? 3 : syntaxOf(builtin).argumentCount;
}

Truth Evaluator::evalCall(const vmInstr_t& call, std::span<const vmValue_t> arguments,
                          std::span<const DBobject> bindings) {
  // A failed argument is an error before any call is made; kCallFailed is kept for a call that
  // could not give an answer.
  if (std::any_of(arguments.begin(), arguments.end(), hasFailed)) return Truth::kError;
  if (call.opcode == Opcode::REGEX) {
    return matchRegex(program_.regexes[call.argument], arguments[0]);
  }
  if (call.opcode == Opcode::FUNCTION) {
    return callSparqlFunction(*program_.functions[call.argument], arguments);
  }
  return evalBuiltin(Builtin(call.argument), arguments, bindings);
}

Truth Evaluator::evalBuiltin(Builtin builtin, std::span<const vmValue_t> arguments,
                             std::span<const DBobject> bindings) {
  // Comes before the check for empty terms, since an unbound subject is matched as the empty text.
  if (builtin == Builtin::kRegex) return evalVariableRegex(arguments);
  const vmValue_t& first = arguments.front();
  if (first.term.empty() || arguments.back().term.empty()) return Truth::kCallFailed;
  switch (builtin) {
    case Builtin::kBound:
      // The argument is the variable's number, not its term, so an unbound variable can be asked
      // about.
      return truthOf(!bindings[first.term.integer()].empty());
    case Builtin::kLangMatches:
      return langMatches(first, arguments[1]);
    case Builtin::kSameTerm:
      return truthOf(sameTerm(first, arguments[1]));
    case Builtin::kIsBlank:
      return truthOf(isBlank(first));
    case Builtin::kIsLiteral:
      return truthOf(first.term.isLiteral());
    default:
      return truthOf(first.term.isResource() && !isBlank(first));
  }
}

// A pattern that comes from the data may be no string or no pattern; that fails one call only.
Truth Evaluator::evalVariableRegex(std::span<const vmValue_t> arguments) {
  for (const vmValue_t& argument : arguments.subspan(1)) {
    if (argument.term.datatype != wellKnown.xsdString) return Truth::kCallFailed;
  }
  ValueText pattern(arguments[1]), flags(arguments[2]);
  // The last regex is kept, so a pattern that stays the same from one solution to the next is
  // compiled once. When emplace() throws, the optional is left empty, and no earlier pattern is
  // used in its place.
  if (!lastVariableRegex_ || lastVariableRegex_->pattern() != pattern.text() ||
      lastVariableRegex_->flags() != flags.text()) {
    try {
      lastVariableRegex_.emplace(pattern.text(), flags.text());
    } catch (const mystring&) {
      return Truth::kCallFailed;
    }
  }
  return matchRegex(*lastVariableRegex_, arguments[0]);
}

}  // namespace orlax
