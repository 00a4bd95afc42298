/*
 * Changes the three indexes of a graph together with its count, and answers membership from the
 * SPO index alone.
 */
#include "store/model/triples.h"

#include "store/support/error_text.h"

namespace orlax {

void requireComplete(const DBtripleKey& triple) {
  if (!isComplete(triple)) throwText("invalid triplet");
}

bool containsTriple(const DBgraph& graph, const DBtripleKey& triple) {
  return dbBtree::find(theStore(), graph.spoIndex, recordBytes(triple)).has_value();
}

bool addOrRetractTriple(DBgraph& graph, bool add, const DBtripleKey& triple) {
  if (add) requireComplete(triple);
  auto apply = [&](TripleOrder order) {
    RotatedKey key(order, triple);
    return add ? dbBtree::insert(theStore(), tripleIndex(graph, order), key.bytes(), 0)
               : dbBtree::remove(theStore(), tripleIndex(graph, order), key.bytes());
  };
  // The first index decides: adding a triple already there, or retracting one that is absent,
  // stops here with the other indexes and the count untouched.
  if (!apply(TripleOrder::kSpo)) return false;
  apply(TripleOrder::kPos);
  apply(TripleOrder::kOsp);
  graph.tripleCount += add ? 1 : -1;
  return true;
}

}  // namespace orlax
