// Datalog rules over triples.
#pragma once

#include <cstdint>
#include <vector>

#include "store/model/object.h"
#include "store/support/mystring.h"

namespace orlax {

// Which terms of an atom are constants.
enum class AccessCode : uint32_t {
  kNone = 0,
  kAll = 1,
  kSubject = 2,  // with a variable predicate, whatever the object
  kSubjectPredicate = 3,
  kPredicate = 4,
  kPredicateObject = 5,
  kObject = 6,
};

// A triple pattern, stored byte for byte. A slot is the number of a variable, and that term of the
// key is then zero, or it is kConstant.
struct DBatom {
  static constexpr int32_t kConstant = -1;

  DBtripleKey key;
  AccessCode access = AccessCode::kNone;  // slotAccess() in a body, unset in a head
  int32_t subjectSlot = kConstant;
  int32_t predicateSlot = kConstant;
  int32_t objectSlot = kConstant;

  // The code that follows from the slots.
  AccessCode slotAccess() const;

  friend bool operator==(const DBatom&, const DBatom&) = default;
};
static_assert(sizeof(DBatom) == 40);

// The order of the raw bytes.
bool atomLess(const DBatom& a, const DBatom& b);

struct DBrule {
  DBatom head;
  uint32_t hash = 0;
  std::vector<DBatom> body;
  std::vector<DBatom> negated;
  std::vector<mystring> variableNames;  // one for each variable number

  // Neither the order of the atoms nor the names take part in these two.
  uint32_t computeHash();
  bool equals(const DBrule& other) const;
};

// Appends the rule unless an equal one is there. All the hashes must be computed.
bool addRuleUnique(std::vector<DBrule>& rules, const DBrule& rule);

}  // namespace orlax
