// What expressions compute with: the texts, the equality, the order and the truth of values.
//
// Integers, decimals and doubles are all numbers, and compare as doubles. Other values of different
// types are unequal, and ordered by the ids of their datatypes, resources first.
#pragma once

#include <optional>
#include <string_view>

#include "query/compile/instruction.h"
#include "store/model/term_text.h"
#include "store/support/numbers.h"

namespace orlax {

// The answer of a test.
enum class Truth {
  kFalse,
  kTrue,
  kCallFailed,  // counts as false, also when it is negated; as an operand it is an error
  kError,       // an operand could not be evaluated
};

constexpr Truth truthOf(bool condition) { return condition ? Truth::kTrue : Truth::kFalse; }

// The value of an operand that could not be evaluated. Like an unbound one, it is empty().
constexpr vmValue_t kFailedValue{{0, {}, 1}};

inline bool hasFailed(const vmValue_t& value) { return value.term == kFailedValue.term; }

// A boolean, or the failed value.
vmValue_t valueOfTruth(Truth truth);

// The text of a value, wherever that is kept; empty for a native or an unbound one. It may keep a
// page pinned.
class ValueText {
 public:
  explicit ValueText(const vmValue_t& value);

  std::string_view text() const { return text_; }
  std::string_view language() const { return language_; }

 private:
  std::optional<ResourceView> resource_;
  std::optional<LiteralView> literal_;
  std::string_view text_;
  std::string_view language_;
};

// The IRI of a literal's datatype.
mystring datatypeIri(const vmValue_t& literal);

inline bool isNumber(const DBobject& term) {
  return term.datatype == wellKnown.xsdInteger || term.datatype == wellKnown.xsdDouble ||
         term.datatype == wellKnown.xsdDecimal;
}

// The value must be a number.
inline double numberOf(const vmValue_t& value) {
  if (value.term.datatype == wellKnown.xsdInteger) return value.term.integer();
  if (value.term.datatype == wellKnown.xsdDouble) return value.term.real();
  return leadingDouble(ValueText(value).text());
}

// For these three, neither value may be empty. NaN is neither equal to, less nor greater than any
// number, but it is the same term as itself.
bool sameTerm(const vmValue_t& a, const vmValue_t& b);
bool valueEquals(const vmValue_t& a, const vmValue_t& b);
bool valueLess(const vmValue_t& a, const vmValue_t& b);

// `comparison` is one of LT to NE.
Truth compareOperands(Opcode comparison, const vmValue_t& a, const vmValue_t& b);

// The effective boolean value: that of a boolean, a number or a string, and else an error.
Truth effectiveTruth(const vmValue_t& value);

}  // namespace orlax
