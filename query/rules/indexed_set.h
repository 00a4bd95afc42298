// A set that numbers its keys from 0 in the order of their arrival, and never loses one. It is two
// flat arrays: the keys, and a hash table of their numbers once there are more than a few.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

namespace orlax {

template <class Key>
class IndexedSet {
  static_assert(std::has_unique_object_representations_v<Key>, "keys are known by their bytes");

 public:
  // The number of the key: size() - 1 when it is new.
  uint32_t insert(const Key& key) {
    if (keys_.size() < kSearchedInTurn) {
      for (uint32_t number = 0; number < keys_.size(); ++number) {
        if (isAt(number, key)) return number;
      }
      return append(key);
    }
    if (keys_.size() * 2 >= slots_.size()) rehash();
    size_t slot = firstSlot(key);
    for (; slots_[slot] != kFree; slot = nextSlot(slot)) {
      if (isAt(slots_[slot], key)) return slots_[slot];
    }
    return slots_[slot] = append(key);
  }

  size_t size() const { return keys_.size(); }
  const Key& operator[](size_t number) const { return keys_[number]; }
  std::span<const Key> keys() const { return keys_; }

  // Frees the hash table, which only insert() needs and would build again.
  void compact() { slots_ = std::vector<uint32_t>(); }

 private:
  static constexpr size_t kSearchedInTurn = 8;
  static constexpr uint32_t kFree = UINT32_MAX;

  bool isAt(uint32_t number, const Key& key) const {
    return std::memcmp(&keys_[number], &key, sizeof key) == 0;
  }

  uint32_t append(const Key& key) {
    keys_.push_back(key);
    return uint32_t(keys_.size() - 1);
  }

  size_t firstSlot(const Key& key) const {
    uint64_t hash = 0;
    for (uint32_t word : std::bit_cast<std::array<uint32_t, sizeof(Key) / 4>>(key)) {
      hash = (std::rotl(hash, 32) ^ word) * 0x9E3779B97F4A7C15;
    }
    return hash >> (std::countl_zero(slots_.size()) + 1);
  }

  size_t nextSlot(size_t slot) const { return (slot + 1) & (slots_.size() - 1); }

  void rehash() {
    if (keys_.size() > kFree / 2) throw std::bad_alloc();
    slots_.assign(std::bit_ceil(keys_.size() * 4), kFree);
    for (uint32_t number = 0; number < keys_.size(); ++number) {
      size_t slot = firstSlot(keys_[number]);
      while (slots_[slot] != kFree) slot = nextSlot(slot);
      slots_[slot] = number;
    }
  }

  std::vector<Key> keys_;
  std::vector<uint32_t> slots_;  // a power of two of them, at most half in use
};

}  // namespace orlax
