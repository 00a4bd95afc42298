/*
 * Lays copied rows out as one flat array of C cells in a result arena, row after row. Each cell
 * gets a type name and the value member that fits its term's kind. Texts are not copied again: the
 * cells point at those the rows refer to.
 */
#include "frontends/c/result_cells.h"

#include <cstring>

namespace orlax {
namespace {

using Kind = CopiedTerm::Kind;

// An unbound term has no text, so its cell ends with both type and text null.
void fillCell(OrlaxDBcell& cell, const CopiedTerm& term) {
  std::memset(&cell, 0, sizeof cell);  // the padding too
  cell.type = typeName(term);
  switch (term.kind) {
    case Kind::kInteger:
      cell.value.integer = term.object.integer();
      break;
    case Kind::kDouble:
      cell.value.real = term.object.real();
      break;
    case Kind::kBoolean:
      cell.value.boolean = term.object.boolean();
      break;
    case Kind::kDateTime:
      cell.value.dateTime = term.object.dateTime();
      break;
    case Kind::kString:
      // Without a tag the language stays null from the memset.
      if (!term.qualifier.empty()) cell.value.string.language = term.qualifier.data();
      [[fallthrough]];
    default:
      cell.value.string.text = term.text.data();
  }
}

}  // namespace

OrlaxDBcell* makeResultCells(const CopiedRows& rows, CResultArena& arena) {
  if (rows.rowCount() == 0) return nullptr;
  // The first row gives the width of all, as every row has the same length.
  const size_t count = rows.rowCount() * rows.row(0).size();
  auto* const cells = static_cast<OrlaxDBcell*>(arena.alloc(count * sizeof(OrlaxDBcell)));
  OrlaxDBcell* next = cells;
  for (size_t row = 0; row < rows.rowCount(); ++row) {
    for (CopiedRows::Cell cell : rows.row(row)) fillCell(*next++, rows.term(cell));
  }
  return cells;
}

}  // namespace orlax
