/*
 * Collects rows of cells whose terms live in a separate list, so a stored term met again costs an
 * index and not another load. Stored terms are found by object through an open-addressing hash
 * table over that list; a miss loads the term, copies its texts into the arena and enters the new
 * index. Terms that are not stored are appended without a search. addRow has a shortcut: it
 * compares each object with the cell above before it hashes.
 */
#include "frontends/copied_rows.h"

#include <algorithm>
#include <bit>

#include "store/model/namespace_uris.h"
#include "store/model/term_text.h"
#include "store/support/text.h"

namespace orlax {
namespace {

using Kind = CopiedTerm::Kind;

constexpr size_t kFirstSlotCount = 64;

// The shift folds the upper half of the payload into the lower, and the product spreads the bits
// upwards. Its upper 32 bits are returned because slotOf keeps only the low bits of the result.
size_t hashOf(const DBobject& object) {
  constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  return ((object.oid ^ object.payload ^ (object.payload >> 32)) * kGoldenRatio) >> 32;
}

Kind kindOfDatatype(std::string_view iri) {
  if (iri.empty()) return Kind::kString;
  if (!iri.starts_with(kXsdNamespace)) return Kind::kOtherLiteral;
  iri.remove_prefix(kXsdNamespace.size());
  // A term that is not stored has no object to hold a native value, so even xsd:integer becomes
  // kOtherLiteral here and keeps its lexical form.
  return iri == "string" ? Kind::kString : iri == "decimal" ? Kind::kDecimal : Kind::kOtherLiteral;
}

}  // namespace

void CopiedRows::reserve(size_t rowCount, size_t columnCount) {
  const size_t cells = rowCount * columnCount;
  cells_.reserve(cells_.size() + cells);
  // A large result repeats its terms, so their room is left to grow with them.
  terms_.reserve(terms_.size() + std::min(cells, kFirstSlotCount / 2));
}

void CopiedRows::addRow(std::span<const DBobject> row) {
  // Rows in the order of an index often repeat a term in a column, which needs no search then.
  const size_t above = cells_.size() - row.size();
  for (size_t column = 0; column < row.size(); ++column) {
    // With three columns and six cells so far, `above` is 3, and column 1 is compared with cell 4.
    // On the first row the subtraction wraps round, but the test of rowCount_ keeps the result
    // from being used.
    const bool repeats = rowCount_ > 0 && terms_[cells_[above + column].term].object == row[column];
    cells_.push_back({repeats ? cells_[above + column].term : indexOf(row[column]), false});
  }
  columnCount_ = row.size();
  ++rowCount_;
}

void CopiedRows::addTriple(const DBtripleKey& triple) {
  addTriple({ResultTerm::ofStored(DBobject::ofResource(triple.subject)),
             ResultTerm::ofStored(DBobject::ofResource(triple.predicate)),
             ResultTerm::ofStored(triple.object)},
            {true, true, false});
}

void CopiedRows::addTriple(const ResultTriple& triple, std::array<bool, 3> staysPlain) {
  cells_.push_back({indexOf(triple.subject), staysPlain[0]});
  cells_.push_back({indexOf(triple.predicate), staysPlain[1]});
  cells_.push_back({indexOf(triple.object), staysPlain[2]});
  columnCount_ = 3;
  ++rowCount_;
}

uint32_t CopiedRows::indexOf(const DBobject& object) {
  // Growing comes before the search, because slotOf needs a free slot to stop at when the object
  // is new.
  if (2 * terms_.size() >= slots_.size()) growSlots();
  if (uint32_t known = slotOf(object); known != kFreeSlot) return known;
  CopiedTerm term = load(object);  // may add a datatype, and so move the slots
  term.object = object;
  terms_.push_back(term);
  return slotOf(object) = terms_.size() - 1;
}

// Only a stored term is shared. The other kinds add a new entry each time, even for equal text,
// and leave its object empty and the slots untouched.
uint32_t CopiedRows::indexOf(const ResultTerm& term) {
  switch (term.kind) {
    case ResultTerm::Kind::kStored:
      return indexOf(term.stored);
    case ResultTerm::Kind::kIri:
      terms_.push_back({Kind::kResource, {}, copy(term.text), {}});
      break;
    case ResultTerm::Kind::kBlank:
      terms_.push_back(copyBlankNode(term.text));
      break;
    case ResultTerm::Kind::kLiteral: {
      const Kind kind = kindOfDatatype(term.datatype);
      const std::string_view qualifier = kind == Kind::kString ? term.language : term.datatype;
      terms_.push_back({kind, {}, copy(term.text), copy(qualifier)});
      break;
    }
  }
  return terms_.size() - 1;
}

// Gives the slot that holds the object's index, or the free one where it belongs, for the caller
// to fill through the reference. The mask wraps the linear probe round and works only because the
// table size is a power of two.
uint32_t& CopiedRows::slotOf(const DBobject& object) {
  for (size_t position = hashOf(object);; ++position) {
    uint32_t& slot = slots_[position & (slots_.size() - 1)];
    if (slot == kFreeSlot || terms_[slot].object == object) return slot;
  }
}

void CopiedRows::growSlots() {
  const std::vector<uint32_t> old = std::move(slots_);
  // With 32 terms this makes 128 slots; with 100 it rounds 400 up to 512. Terms that are not
  // stored count too, though they take no slot.
  slots_.assign(std::max(kFirstSlotCount, std::bit_ceil(4 * terms_.size())), kFreeSlot);
  for (uint32_t index : old) {
    if (index != kFreeSlot) slotOf(terms_[index].object) = index;
  }
}

CopiedTerm CopiedRows::load(const DBobject& object) {
  const ResourceRef datatype = object.datatype;
  if (object.empty()) return {};
  if (object.isResource()) {
    const ResourceView resource(object.resource());
    if (resource.isBlank()) return copyBlankNode(resource.blankLabel());
    return {Kind::kResource, {}, copy(resource.text()), {}};
  }
  if (datatype == wellKnown.xsdInteger) return {Kind::kInteger, {}, {}, {}};
  if (datatype == wellKnown.xsdDouble) return {Kind::kDouble, {}, {}, {}};
  if (datatype == wellKnown.xsdBoolean) return {Kind::kBoolean, {}, {}, {}};
  if (datatype == wellKnown.xsdDateTime) return {Kind::kDateTime, {}, copy(nativeText(object)), {}};
  if (datatype == wellKnown.xsdString) {
    const LiteralView literal(object.literal());
    const std::string_view language = literal.language();
    return {Kind::kString, {}, copy(literal.text()), language.empty() ? "" : copy(language)};
  }
  // The datatype becomes an entry of terms_ itself, so literals of one datatype share one copy of
  // its IRI. The recursion ends there, as a resource returns further up.
  const uint32_t type = indexOf(DBobject::ofResource(datatype));
  return {datatype == wellKnown.xsdDecimal ? Kind::kDecimal : Kind::kOtherLiteral,
          {},
          copy(LiteralView(object.literal()).text()),
          terms_[type].text};
}

CopiedTerm CopiedRows::copyBlankNode(std::string_view label) {
  return {Kind::kResource, {}, copy(concat("_:", label)), {}};
}

const char* typeName(const CopiedTerm& term) {
  switch (term.kind) {
    case Kind::kInteger:
      return "xsd:integer";
    case Kind::kDouble:
      return "xsd:double";
    case Kind::kBoolean:
      return "xsd:boolean";
    case Kind::kDateTime:
      return "xsd:dateTime";
    case Kind::kString:
      return "xsd:string";
    case Kind::kDecimal:
      return "xsd:decimal";
    case Kind::kOtherLiteral:
      return term.qualifier.data();
    default:
      return nullptr;
  }
}

}  // namespace orlax
