// One query, from its text to its results: constructed, executed once, read, destroyed.
//
// - The caller holds the store lock, with the store open, for execute() and for whatever loads a
//   stored text (nextTriple and the writers). Construction and destruction touch no store, and
//   any thread may destroy an interpreter.
// - Rows hold ids: they mean what they meant for as long as the store does not change.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "formats/writers/result_writers.h"
#include "query/syntax/query_form.h"
#include "store/model/object.h"
#include "store/support/out_stream.h"

namespace orlax {

// A triple of a CONSTRUCT's or DESCRIBE's result. A blank node that the template makes is a term
// of the kind kBlank, whose label is that of no stored node in the result.
struct ConstructedTriple : ResultTriple {
  // For subject, predicate and object: whether the template spells the term out.
  std::array<bool, 3> isConstant;
};

class CSPARQLinterpret {
 public:
  // `messages` is written by execute() only, and need not outlive it.
  explicit CSPARQLinterpret(COutStream* messages);

  // Makes execute() write the program to the messages in place of running it.
  void setExplain(bool explain);

  // False when the query is at fault; the messages then say why. Errors of the store pass through.
  // The query's base starts as the store's base URI.
  bool execute(std::string_view text);

  QueryForm form() const;
  Duplicates duplicates() const;
  bool isOrdered() const;
  bool askAnswer() const;

  // The columns of a DESCRIBE are "subject", "predicate" and "object".
  size_t columnCount() const;
  std::string_view columnName(size_t column) const;

  // The rows in their final order, cut by OFFSET and LIMIT; an unbound cell is empty().
  size_t rowCount() const;
  std::span<const DBobject> row(size_t index) const;

  // The triples of a CONSTRUCT or DESCRIBE, without those that have an unbound or ill-placed term.
  // `position` starts at 0 and is advanced; null at the end. Valid until the next call.
  const ConstructedTriple* nextTriple(size_t& position);

  // The plain listing of the rows or triples; nothing for ASK.
  void writeResultsText(COutStream& out);

  // The triples as a whole document. What the format cannot hold throws std::runtime_error.
  void writeResultsTurtle(COutStream& out);
  void writeResultsRdfXml(COutStream& out);
};

}  // namespace orlax
