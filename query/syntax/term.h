// The terms that a request is written with: variables, IRIs and literals.
#pragma once

#include <cstdint>
#include <limits>

#include "store/model/object.h"
#include "store/support/mystring.h"

namespace orlax {

// Stands in a DBobject for an IRI that the store does not hold, where 0 would say something else:
// as a datatype, and as the result of datatype().
constexpr ResourceRef kUnheldResource{std::numeric_limits<oid_t>::max()};

// A constant as text, which does not depend on what the store holds.
struct Spelling {
  mystring text;      // the full IRI, or the lexical form
  mystring language;  // in lower case
  mystring datatype;  // the IRI as written; empty for a plain literal
};

struct term_t {
  static constexpr int kConstant = -1;

  static term_t ofVariable(uint32_t index) { return {int(index), {}, {}}; }

  bool isVariable() const { return variable != kConstant; }

  // Whether a triple can have this constant: the store held it when it was parsed, or it is native.
  bool isHeld() const { return value.oid || value.isNative(); }

  int variable = kConstant;  // an index of the VariableTable
  DBobject value;  // unless it is held: empty for an IRI, the datatype alone for a literal
  Spelling spelling;
};

// A term that is no literal.
using resTerm_t = term_t;

}  // namespace orlax
