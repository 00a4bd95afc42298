// A B-tree page as it is read. The counts are checked once and each key when it is looked at, so
// nothing outside the page is ever touched, and a visit costs no more than its search.
#pragma once

#include <cstdint>
#include <string_view>

#include "store/engine/btree_page.h"
#include "store/engine/error.h"
#include "store/engine/file_format.h"

namespace orlax {

class dbBtreeNode {
 public:
  dbBtreeNode() = default;

  // The page must stay pinned while the node is used.
  dbBtreeNode(dbErrorHandler& errors, const dbBtreePage& page, bool leaf)
      : errors_(&errors), page_(&page), keyCount_(page.nItems) {
    if (page.space(leaf) > dbBtreePage::kCapacity || (leaf && keyCount_ == 0)) errors.damaged();
  }

  uint32_t keyCount() const { return keyCount_; }

  std::string_view key(uint32_t position) const {
    const dbBtreePage::Item item = page_->items[position];
    if (size_t{item.keyOffset} + item.keyLength > dbBtreePage::kCapacity) errors_->damaged();
    return {page_->keyBytes(item), item.keyLength};
  }

  oid_t id(uint32_t position) const { return page_->items[position].id; }

  // For inner pages; `position` may be keyCount().
  oid_t child(uint32_t position) const {
    if (id(position) < kFirstObjectId) errors_->damaged();
    return id(position);
  }

  // Asks for the used parts of the page all at once. In a page that no CPU cache holds, a search
  // would otherwise wait for memory twice at every step.
  [[gnu::always_inline]] void prefetch() const {
    constexpr size_t kCacheLine = 64;
    const char* bytes = reinterpret_cast<const char*>(page_);
    const size_t itemsEnd = offsetof(dbBtreePage, items) + keyCount_ * sizeof(dbBtreePage::Item);
    for (size_t at = kCacheLine; at < itemsEnd; at += kCacheLine) __builtin_prefetch(bytes + at);
    const size_t keysStart = (kPageSize - page_->size) / kCacheLine * kCacheLine;
    for (size_t at = keysStart; at < kPageSize; at += kCacheLine) __builtin_prefetch(bytes + at);
  }

  // The first position whose key is not `before`, which holds for a run of keys at the start.
  template <class Predicate>
  uint32_t partitionPoint(Predicate before) const {
    uint32_t low = 0;
    uint32_t high = keyCount_;
    while (low < high) {
      const uint32_t middle = (low + high) / 2;
      if (before(key(middle))) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

 private:
  dbErrorHandler* errors_ = nullptr;
  const dbBtreePage* page_ = nullptr;
  uint32_t keyCount_ = 0;
};

}  // namespace orlax
