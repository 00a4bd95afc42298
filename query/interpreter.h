// One query, from its text to its results: constructed, executed once, read, destroyed.
//
// - The caller holds the store lock, with the store open, for execute() and for whatever loads a
//   stored text (nextTriple and the writers). Construction and destruction touch no store, and
//   any thread may destroy an interpreter.
// - Rows hold ids: they mean what they meant for as long as the store does not change.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "query/compile/program.h"
#include "query/compile/triple_deriver.h"
#include "query/syntax/query.h"
#include "query/vm/result_graph.h"
#include "query/vm/result_rows.h"
#include "store/support/out_stream.h"

namespace orlax {

class CSPARQLinterpret {
 public:
  // `messages` is written by execute() only, and need not outlive it.
  explicit CSPARQLinterpret(COutStream* messages) : messages_(*messages) {}

  // Makes execute() write the program to the messages in place of running it.
  void setExplain(bool explain) { explain_ = explain; }

  // False when the query is at fault; the messages then say why. Errors of the store pass through.
  // The query's base starts as the store's base URI.
  bool execute(std::string_view text);

  QueryForm form() const { return query_.form; }
  Duplicates duplicates() const { return query_.duplicates; }
  bool keepsRowsOnce() const { return query_.keepsRowsOnce(); }
  bool isOrdered() const;
  bool hasOffsetOrLimit() const { return query_.offset > 0 || query_.limit.has_value(); }
  bool askAnswer() const { return askAnswer_; }

  // The columns of a DESCRIBE are "subject", "predicate" and "object".
  size_t columnCount() const;
  std::string_view columnName(size_t column) const;

  // The rows in their final order, cut by OFFSET and LIMIT; an unbound cell is empty().
  size_t rowCount() const { return rows_.count(); }
  std::span<const DBobject> row(size_t index) const { return rows_[index]; }

  // The triples of a CONSTRUCT or DESCRIBE; see ResultGraph.
  const ConstructedTriple* nextTriple(size_t& position) { return graph().nextTriple(position); }

  // The plain listing of the rows or triples; nothing for ASK.
  void writeResultsText(COutStream& out);

  // The triples as a whole document. What the format cannot hold throws std::runtime_error.
  void writeResultsTurtle(COutStream& out);
  void writeResultsRdfXml(COutStream& out);

 protected:
  // Sets the base and does the work of a request. False when that throws, after the reason has been
  // written to the messages; errors of the store pass through.
  bool attempt(const std::function<void()>& work);

  COutStream& messages_;
  bool explain_ = false;
  Query query_;

 private:
  void run(const Program& program, TripleDeriver* deriver);
  ResultGraph& graph();
  ResultTriples triples();

  ResultRows rows_;
  bool askAnswer_ = false;
  std::optional<ResultGraph> graph_;
};

}  // namespace orlax
