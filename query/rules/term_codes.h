// While rules are evaluated a term is one word, so that an answer is half the size of its key and
// any two terms compare alike, whatever their positions.
//
// Equal terms have equal codes. 0 is no term, a resource is its id, and the literals are numbered
// as they are met, above all ids.
#pragma once

#include <array>
#include <cstdint>

#include "query/rules/indexed_set.h"
#include "query/syntax/pattern.h"
#include "store/model/object.h"

namespace orlax {

using TermCode = uint32_t;

// By Slot. As a call, it asks for the triples that have those of its terms which are not 0.
using CodedTriple = std::array<TermCode, 3>;

constexpr Slot kSlots[] = {kSubjectSlot, kPredicateSlot, kObjectSlot};

class TermCodes {
 public:
  // No triple has a literal as its subject or predicate.
  static bool misplacesLiteral(const CodedTriple& triple) {
    return triple[kSubjectSlot] >= kFirstLiteral || triple[kPredicateSlot] >= kFirstLiteral;
  }

  TermCode encode(const DBobject& term) {
    // Only a damaged store has an id that high.
    if (!term.isLiteral() && term.oid < kFirstLiteral) return term.oid;
    return kFirstLiteral + literals_.insert(term);
  }
  CodedTriple encode(const DBtripleKey& triple) {
    return {encode(DBobject::ofResource(triple.subject)),
            encode(DBobject::ofResource(triple.predicate)), encode(triple.object)};
  }

  DBobject decode(TermCode code) const {
    return code < kFirstLiteral ? DBobject::ofResource({code}) : literals_[code - kFirstLiteral];
  }
  DBtripleKey decode(const CodedTriple& triple) const {
    return {decode(triple[kSubjectSlot]).resource(), decode(triple[kPredicateSlot]).resource(),
            decode(triple[kObjectSlot])};
  }

 private:
  static constexpr TermCode kFirstLiteral = TermCode(1) << 31;

  IndexedSet<DBobject> literals_;
};

}  // namespace orlax
