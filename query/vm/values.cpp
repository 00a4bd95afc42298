/*
 * Finds the texts of values and decides their equality, order and truth. Numbers are compared by
 * value whatever their datatype; other terms by id or native content where that is enough, and by
 * text otherwise. compareOperands builds its comparisons from valueLess and valueEquals, after
 * turning away the empty operands that those two do not accept.
 */
#include "query/vm/values.h"

#include <cmath>
#include <utility>

namespace orlax {

vmValue_t valueOfTruth(Truth truth) {
  if (truth == Truth::kCallFailed || truth == Truth::kError) return kFailedValue;
  return {DBobject::ofBoolean(truth == Truth::kTrue)};
}

ValueText::ValueText(const vmValue_t& value) {
  if (value.spelling) {
    text_ = value.spelling->text;
    language_ = value.spelling->language;
  } else if (value.term.isResource()) {
    // The view is kept in a member because text_ refers to what it holds.
    text_ = resource_.emplace(value.term.resource()).text();
  } else if (value.term.oid) {
    text_ = literal_.emplace(value.term.literal()).text();
    language_ = literal_->language();
  }
}

mystring datatypeIri(const vmValue_t& literal) {
  if (literal.spelling && literal.term.datatype == kUnheldResource) {
    return literal.spelling->datatype;
  }
  return loadResourceText(literal.term.datatype);
}

namespace {

// The order of two terms of one datatype id that have texts.
int compareTexts(const vmValue_t& a, const vmValue_t& b) {
  // Datatypes without an id of their own all share this one, so equal ids do not mean equal
  // datatypes and the IRIs are compared first.
  if (a.term.datatype == kUnheldResource) {
    if (int order = datatypeIri(a).view().compare(datatypeIri(b))) return order;
  }
  ValueText first(a), second(b);
  if (int order = first.text().compare(second.text())) return order;
  return first.language().compare(second.language());
}

bool hasRecord(const DBobject& term) { return term.oid && term.oid != kUnheldResource.oid; }

}  // namespace

bool sameTerm(const vmValue_t& a, const vmValue_t& b) {
  if (a.term.datatype != b.term.datatype) return false;
  // Ids decide only if both terms have one. If either lacks it, the texts must be compared, even
  // when the other term is stored.
  if (a.term.isNative() || (hasRecord(a.term) && hasRecord(b.term))) return a.term == b.term;
  return compareTexts(a, b) == 0;
}

bool valueEquals(const vmValue_t& a, const vmValue_t& b) {
  // The integer 1 equals the double 1.0 here, though sameTerm tells them apart by datatype.
  if (isNumber(a.term) && isNumber(b.term)) return numberOf(a) == numberOf(b);
  return sameTerm(a, b);
}

bool valueLess(const vmValue_t& a, const vmValue_t& b) {
  if (isNumber(a.term) && isNumber(b.term)) return numberOf(a) < numberOf(b);
  if (a.term.datatype != b.term.datatype) return a.term.datatype.oid < b.term.datatype.oid;
  // Booleans and dates have no text, so compareTexts would find any two of them equal.
  if (a.term.datatype == wellKnown.xsdBoolean) return a.term.boolean() < b.term.boolean();
  if (a.term.datatype == wellKnown.xsdDateTime) return a.term.dateTime() < b.term.dateTime();
  return compareTexts(a, b) < 0;
}

Truth compareOperands(Opcode comparison, const vmValue_t& a, const vmValue_t& b) {
  if (a.term.empty() || b.term.empty()) return Truth::kError;
  switch (comparison) {
    case Opcode::LT:
      return truthOf(valueLess(a, b));
    case Opcode::LE:
      // Not written as the negation of b < a, which would make NaN <= 1 true; here both tests fail
      // and the answer is false.
      return truthOf(valueLess(a, b) || valueEquals(a, b));
    case Opcode::GT:
      return truthOf(valueLess(b, a));
    case Opcode::GE:
      return truthOf(valueLess(b, a) || valueEquals(a, b));
    case Opcode::EQ:
      return truthOf(valueEquals(a, b));
    default:
      return truthOf(!valueEquals(a, b));
  }
}

Truth effectiveTruth(const vmValue_t& value) {
  if (value.term.datatype == wellKnown.xsdBoolean) return truthOf(value.term.boolean());
  if (value.term.datatype == wellKnown.xsdString) return truthOf(!ValueText(value).text().empty());
  if (!isNumber(value.term)) return Truth::kError;
  double number = numberOf(value);
  return truthOf(number != 0 && !std::isnan(number));
}

}  // namespace orlax
