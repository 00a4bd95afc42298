// The ids of the terms that the writer has used lately, which spares a load most of its index
// searches. Only the holder of the exclusive store lock may use one.
//
// - Its memory is bounded: when it is full it starts again empty.
// - It never serves an id from before a rollback, or from a store that was closed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/model/store.h"

namespace orlax {

class TermCache {
 public:
  // The id remembered for the key, or else what `fetch` returns, which is then remembered.
  template <class Fetch>
  oid_t get(std::string_view key, Fetch fetch) {
    if (generation_ != theStore().generation() || slots_.empty()) reset();
    auto hash = uint32_t(std::hash<std::string_view>()(key));
    if (oid_t id = slotFor(key, hash).id) return id;
    oid_t id = fetch();
    remember(key, hash, id);
    return id;
  }

 private:
  struct Slot {
    oid_t id;  // 0 in a free slot
    uint32_t hash;
    uint32_t offset, length;  // of the key in keys_
  };

  static constexpr size_t kFirstSlots = 1 << 8;
  static constexpr size_t kMaxSlots = 1 << 18;
  static constexpr size_t kMaxKeyBytes = 8 << 20;

  // The slot that holds the key, or the free one where it belongs.
  Slot& slotFor(std::string_view key, uint32_t hash);
  std::string_view keyOf(const Slot& slot) const { return {&keys_[slot.offset], slot.length}; }
  void remember(std::string_view key, uint32_t hash, oid_t id);
  void grow();
  void reset();

  std::vector<Slot> slots_;  // probed linearly; a power of two, and at most half in use
  size_t used_ = 0;
  std::string keys_;
  uint64_t generation_ = 0;
};

}  // namespace orlax
