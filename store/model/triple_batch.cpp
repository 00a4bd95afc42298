/*
 * Collects complete triples and, at capacity or on request, sorts their rotated keys once per
 * index before inserting them.
 */
#include "store/model/triple_batch.h"

#include <algorithm>

#include "store/engine/btree_key.h"

namespace orlax {

void TripleBatch::add(const DBtripleKey& triple) {
  requireComplete(triple);
  pending_.push_back(triple);
  if (pending_.size() == kCapacity) flush();
}

void TripleBatch::flush() {
  // After a rollback the held triples may name ids that no longer exist, so they are dropped.
  if (generation_ == theStore().generation()) {
    // One index does the counting, as all three hold the same set; a triple held twice counts
    // once.
    graph_.tripleCount += insertSorted(TripleOrder::kSpo);
    insertSorted(TripleOrder::kPos);
    insertSorted(TripleOrder::kOsp);
  }
  pending_.clear();
}

// Returns how many of the triples were new to the index.
int32_t TripleBatch::insertSorted(TripleOrder order) const {
  std::vector<RotatedKey> keys;
  keys.reserve(pending_.size());
  for (const DBtripleKey& triple : pending_) keys.emplace_back(order, triple);
  std::sort(keys.begin(), keys.end(),
            [](const RotatedKey& a, const RotatedKey& b) { return keyLess(a.bytes(), b.bytes()); });
  int32_t added = 0;
  for (const RotatedKey& key : keys) {
    added += dbBtree::insert(theStore(), tripleIndex(graph_, order), key.bytes(), 0);
  }
  return added;
}

}  // namespace orlax
