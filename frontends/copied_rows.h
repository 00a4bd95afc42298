// Rows of terms with their texts, copied out of the store for a caller.
//
// - Adding cells needs the store lock. What was added needs none, and means the same whatever
//   happens to the store.
// - A stored term is loaded once, however many cells hold it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/writers/result_writers.h"
#include "store/model/object.h"
#include "store/support/result_arena.h"

namespace orlax {

struct CopiedTerm {
  enum class Kind {
    kUnbound,
    kResource,
    kInteger,
    kDouble,
    kBoolean,
    kDateTime,
    kString,
    kDecimal,
    kOtherLiteral
  };

  Kind kind = Kind::kUnbound;
  DBobject object;  // has the value of a native term; empty for a term that is not stored

  // Both are NUL-terminated, or else null where the kind has none.
  std::string_view text;       // an IRI, "_:" and a label, a lexical form or a date
  std::string_view qualifier;  // a string's language tag; any other literal's datatype IRI
};

class CopiedRows {
 public:
  struct Cell {
    uint32_t term : 31;       // an index into terms()
    uint32_t staysPlain : 1;  // a CONSTRUCT template's constant; a stored subject or predicate
  };

  // The texts are put into `arena`.
  explicit CopiedRows(CResultArena& arena) : arena_(arena) {}

  // Makes room for so many rows of so many cells, so that a small result needs one allocation.
  void reserve(size_t rowCount, size_t columnCount);

  // Every row has the same length.
  void addRow(std::span<const DBobject> row);
  void addTriple(const DBtripleKey& triple);
  void addTriple(const ResultTriple& triple, std::array<bool, 3> staysPlain);

  size_t rowCount() const { return rowCount_; }
  std::span<const Cell> row(size_t index) const {
    return {cells_.data() + index * columnCount_, columnCount_};
  }

  std::span<const CopiedTerm> terms() const { return terms_; }
  const CopiedTerm& term(Cell cell) const { return terms_[cell.term]; }

 private:
  static constexpr uint32_t kFreeSlot = UINT32_MAX;

  uint32_t indexOf(const DBobject& object);
  uint32_t indexOf(const ResultTerm& term);
  uint32_t& slotOf(const DBobject& object);
  void growSlots();

  CopiedTerm load(const DBobject& object);
  CopiedTerm copyBlankNode(std::string_view label);
  std::string_view copy(std::string_view text) { return {arena_.copyText(text), text.size()}; }

  CResultArena& arena_;
  size_t rowCount_ = 0;
  size_t columnCount_ = 0;
  std::vector<Cell> cells_;
  std::vector<CopiedTerm> terms_;
  std::vector<uint32_t> slots_;  // a hash table of indexes into terms_, at most half full
};

// "xsd:integer" and the like, or the datatype's IRI; null for a resource and for no term.
const char* typeName(const CopiedTerm& term);

}  // namespace orlax
