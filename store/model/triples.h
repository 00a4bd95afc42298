// The triples of a graph. Its three indexes hold the same set, each with the 24 bytes of a
// DBtripleKey rotated so that another term comes first: any terms that a pattern binds are then a
// prefix of the keys of one index.
#pragma once

#include <cstring>
#include <string_view>

#include "store/engine/btree_iterator.h"
#include "store/model/graph.h"
#include "store/model/store.h"

namespace orlax {

// The value is the offset in a DBtripleKey of the term that comes first.
enum class TripleOrder : size_t { kSpo = 0, kPos = 4, kOsp = 8 };

inline dbRef<dbBtree> tripleIndex(const DBgraph& graph, TripleOrder order) {
  if (order == TripleOrder::kSpo) return graph.spoIndex;
  return order == TripleOrder::kPos ? graph.posIndex : graph.ospIndex;
}

// A triple as one of the indexes holds it.
class RotatedKey {
 public:
  static constexpr size_t kSize = sizeof(DBtripleKey);

  RotatedKey(TripleOrder order, const DBtripleKey& triple) : order_(order) {
    const char* terms = reinterpret_cast<const char*>(&triple);
    size_t first = size_t(order);
    std::memcpy(bytes_, terms + first, kSize - first);
    std::memcpy(bytes_ + kSize - first, terms, first);
  }

  std::string_view bytes() const { return {bytes_, kSize}; }

  // The keys that share the first term, or the first two. The range points into this object.
  dbKeyRange sameFirstTerm() const { return prefix(order_ == TripleOrder::kOsp ? 16 : 4); }
  dbKeyRange sameFirstTwoTerms() const { return prefix(order_ == TripleOrder::kSpo ? 8 : 20); }

 private:
  dbKeyRange prefix(size_t length) const { return dbKeyRange::startingWith({bytes_, length}); }

  char bytes_[kSize];
  TripleOrder order_;
};

// True of every stored triple.
inline bool isComplete(const DBtripleKey& triple) {
  return triple.subject && triple.predicate && (triple.object.oid || triple.object.isNative());
}

// Throws the mystring "invalid triplet" for a triple that is not.
void requireComplete(const DBtripleKey& triple);

// The triple of a key found in the index of that order.
inline DBtripleKey tripleOfKey(TripleOrder order, std::string_view key) {
  if (key.size() != RotatedKey::kSize) theStore().damaged();
  DBtripleKey triple;
  char* terms = reinterpret_cast<char*>(&triple);
  size_t first = size_t(order);
  std::memcpy(terms + first, key.data(), RotatedKey::kSize - first);
  std::memcpy(terms, key.data() + RotatedKey::kSize - first, first);
  if (!isComplete(triple)) theStore().damaged();
  return triple;
}

// Calls visit(const DBtripleKey&) for every triple, grouped by subject and then by predicate. The
// graph must not be changed meanwhile.
template <class Visit>
void forEachTriple(const DBgraph& graph, Visit visit) {
  for (dbBtreeIterator item(theStore(), graph.spoIndex); item.valid(); item.next()) {
    visit(tripleOfKey(TripleOrder::kSpo, item.key()));
  }
}

bool containsTriple(const DBgraph& graph, const DBtripleKey& triple);

// Tells whether the graph changed, and keeps its tripleCount true. A triple with a missing term
// cannot be there to retract; adding one throws as requireComplete does.
bool addOrRetractTriple(DBgraph& graph, bool add, const DBtripleKey& triple);

}  // namespace orlax
