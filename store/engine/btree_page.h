// The bytes of a B-tree page. Items grow from the start of the page and their keys from its end.
//
// - In a leaf, item i carries the object id of key i. A leaf is never empty.
// - In an inner page, item i names the child with the keys up to and including key i, and the id
//   of one more item names the last child. Two long keys do not fit in a page, so an inner page
//   may have no key at all and that one child.
// - A page does not say which of the two it is: that follows from its depth.
//
// Nothing here checks what it reads; dbBtreeNode does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "store/engine/db_ref.h"

namespace orlax {

// An item with its key. In a run of entries that stands for an inner page, the last one is the
// last child, and its key is not stored.
struct dbBtreeEntry {
  oid_t id;
  std::string_view key;
};

struct dbBtreePage {
  struct Item {
    oid_t id;
    uint16_t keyLength;
    uint16_t keyOffset;  // from the start of `items`
  };

  // The bytes that items and keys share.
  static constexpr size_t kCapacity = 4088;

  // How much of kCapacity the entries need.
  static size_t spaceFor(std::span<const dbBtreeEntry> entries, bool leaf);

  // Whether a page that takes so much of kCapacity is less than half full, its header included.
  static bool underflows(size_t space) {
    return offsetof(dbBtreePage, items) + space < kCapacity / 2;
  }

  // How much of kCapacity is taken.
  size_t space(bool leaf) const { return (size_t{nItems} + (leaf ? 0 : 1)) * sizeof(Item) + size; }

  const char* keyBytes(const Item& item) const {
    return reinterpret_cast<const char*>(items) + item.keyOffset;
  }

  // Replaces the content. The entries fit, and their keys lie outside this page.
  void assign(std::span<const dbBtreeEntry> entries, bool leaf);

  // The changes of a leaf in place, each after the test that it needs.

  bool hasRoomFor(std::string_view key) const {
    return space(true) + sizeof(Item) + key.size() <= kCapacity;
  }
  void insertAt(uint32_t position, const dbBtreeEntry& entry);

  bool isInKeyArea(const Item& item) const {
    return item.keyOffset >= kCapacity - size &&
           size_t{item.keyOffset} + item.keyLength <= kCapacity;
  }
  void removeAt(uint32_t position);

  // What both changes in place need: they write just below the key area and move what lies in it,
  // so a key outside it would be overwritten, or left behind by its item.
  bool keysInKeyArea() const {
    return std::all_of(items, items + nItems,
                       [this](const Item& item) { return isInKeyArea(item); });
  }

  uint32_t nItems;
  uint32_t size;  // bytes of keys
  Item items[kCapacity / sizeof(Item)];

 private:
  Item storeKey(const dbBtreeEntry& entry);
};
static_assert(sizeof(dbBtreePage::Item) == 8);
static_assert(offsetof(dbBtreePage, items) == 8);
static_assert(sizeof(dbBtreePage) == 4096);

}  // namespace orlax
