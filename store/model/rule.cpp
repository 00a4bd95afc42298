/*
 * Compares rules regardless of the order of their atoms, by sorting copies of the atom lists on
 * their raw bytes. The hash is a quick filter and equals() decides, so a rule needs its hash
 * computed before it goes to addRuleUnique.
 */
#include "store/model/rule.h"

#include <algorithm>
#include <cstring>

#include "store/engine/database.h"

namespace orlax {
namespace {

// Takes the list by value, so the rule's own atoms keep their order.
std::vector<DBatom> sorted(std::vector<DBatom> atoms) {
  std::sort(atoms.begin(), atoms.end(), atomLess);
  return atoms;
}

}  // namespace

AccessCode DBatom::slotAccess() const {
  bool subject = subjectSlot < 0, predicate = predicateSlot < 0, object = objectSlot < 0;
  if (subject && predicate) return object ? AccessCode::kAll : AccessCode::kSubjectPredicate;
  if (subject) return AccessCode::kSubject;
  if (predicate) return object ? AccessCode::kPredicateObject : AccessCode::kPredicate;
  return object ? AccessCode::kObject : AccessCode::kNone;
}

// Comparing bytes works because the fields fill the 40 bytes with no padding: 24 for the key and
// four times 4.
bool atomLess(const DBatom& a, const DBatom& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

// The bytes include the access codes, so these must be final beforehand. An atom in the body adds
// the same as it would when negated, so two different rules can share a hash.
uint32_t DBrule::computeHash() {
  hash = 0;
  auto add = [this](const DBatom& atom) {
    for (char byte : recordBytes(atom)) hash = hash * 31 + uint8_t(byte);
  };
  add(head);
  for (const DBatom& atom : sorted(body)) add(atom);
  for (const DBatom& atom : sorted(negated)) add(atom);
  return hash;
}

bool DBrule::equals(const DBrule& other) const {
  // Repeated atoms count: a body with the same atom twice differs from one that has it once.
  return head == other.head && sorted(body) == sorted(other.body) &&
         sorted(negated) == sorted(other.negated);
}

bool addRuleUnique(std::vector<DBrule>& rules, const DBrule& rule) {
  bool isNew = std::none_of(rules.begin(), rules.end(), [&](const DBrule& known) {
    return known.hash == rule.hash && known.equals(rule);
  });
  if (isNew) rules.push_back(rule);
  return isNew;
}

}  // namespace orlax
