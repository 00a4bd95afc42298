/*
 * Keeps the keys end to end in one string and lets hashed slots refer to them by offset, so
 * growing moves slots but no key.
 */
#include "store/model/term_cache.h"

#include <utility>

namespace orlax {

TermCache::Slot& TermCache::slotFor(std::string_view key, uint32_t hash) {
  for (size_t i = hash;; ++i) {
    Slot& slot = slots_[i & (slots_.size() - 1)];
    if (!slot.id || (slot.hash == hash && keyOf(slot) == key)) return slot;
  }
}

void TermCache::remember(std::string_view key, uint32_t hash, oid_t id) {
  if (used_ == kMaxSlots / 2 || keys_.size() + key.size() > kMaxKeyBytes) reset();
  // Growing must come before slotFor, whose reference would dangle once slots_ is replaced. It
  // also keeps free slots, without which a probe for an unknown key would not end.
  if (used_ == slots_.size() / 2) grow();
  auto offset = uint32_t(keys_.size());
  keys_.append(key);
  slotFor(key, hash) = {id, hash, offset, uint32_t(key.size())};
  ++used_;
}

void TermCache::grow() {
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
  for (const Slot& slot : old) {
    if (slot.id) slotFor(keyOf(slot), slot.hash) = slot;
  }
}

void TermCache::reset() {
  slots_ = std::vector<Slot>(kFirstSlots);
  used_ = 0;
  keys_.clear();
  generation_ = theStore().generation();
}

}  // namespace orlax
