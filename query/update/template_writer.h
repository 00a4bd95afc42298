// Puts the triples of one operation's templates into a graph, or takes them out.
//
// - No search is under way while it writes, and no graph is cleared or dropped while it lives.
// - All deletions come before the first insertion, and finish() after the last.
// - A term is created in the store only for a triple that is inserted.
// - A blank node of another graph becomes one new node of this graph, however often it is met.
#pragma once

#include <optional>

#include "query/syntax/pattern.h"
#include "query/update/touched_graphs.h"
#include "store/model/blank_nodes.h"
#include "store/model/triple_batch.h"

namespace orlax {

class TemplateWriter {
 public:
  explicit TemplateWriter(TouchedGraph& graph)
      : graph_(graph), blankNodes_(graph.record), insertions_(graph.record) {}

  // A template without variables.
  void writeData(const tBlock_t& block, bool add);

  // `terms` is the template's triple in one solution. It lacks the constants that the store did
  // not hold, and the variables that are unbound or ill-placed, for which the triple is skipped.
  void write(const triple_t& triple, const DBtripleKey& terms, bool add);

  void finish();

 private:
  void insert(const triple_t& triple, DBtripleKey terms);

  TouchedGraph& graph_;
  BlankNodeCopier blankNodes_;
  TripleBatch insertions_;
  std::optional<int32_t> countBeforeInsertions_;
};

}  // namespace orlax
