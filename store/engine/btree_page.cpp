/*
 * Lays entries out in a page and edits a leaf in place. Keys are packed without gaps when a page
 * is filled, each new one just below the last, and `size` alone tells where the next one goes.
 */
#include "store/engine/btree_page.h"

#include <algorithm>
#include <cstring>

namespace orlax {

size_t dbBtreePage::spaceFor(std::span<const dbBtreeEntry> entries, bool leaf) {
  // An inner page with keys of 10, 20 and 30 bytes needs 24 + 60 - 30 = 54 bytes.
  size_t space = entries.size() * sizeof(Item);
  for (const dbBtreeEntry& entry : entries) space += entry.key.size();
  return leaf || entries.empty() ? space : space - entries.back().key.size();
}

void dbBtreePage::assign(std::span<const dbBtreeEntry> entries, bool leaf) {
  // An inner page needs at least one entry, or this count would wrap around.
  nItems = leaf ? entries.size() : entries.size() - 1;
  size = 0;
  for (uint32_t i = 0; i < nItems; ++i) items[i] = storeKey(entries[i]);
  if (!leaf) items[nItems] = {entries.back().id, 0, 0};
}

void dbBtreePage::insertAt(uint32_t position, const dbBtreeEntry& entry) {
  std::copy_backward(items + position, items + nItems, items + nItems + 1);
  items[position] = storeKey(entry);
  ++nItems;
}

void dbBtreePage::removeAt(uint32_t position) {
  const Item removed = items[position];
  const size_t keysStart = kCapacity - size;
  char* keys = reinterpret_cast<char*>(items) + keysStart;
  // Closes the gap by moving up the keys stored below the removed one. With 20 bytes of keys and a
  // removed key of 4 at 4078, bytes 4068 to 4077 move to 4072.
  std::memmove(keys + removed.keyLength, keys, removed.keyOffset - keysStart);
  size -= removed.keyLength;

  std::copy(items + position + 1, items + nItems, items + position);
  --nItems;
  for (Item& item : std::span(items, nItems)) {
    // An empty key may have the very offset of the removed one.
    if (item.keyOffset <= removed.keyOffset) item.keyOffset += removed.keyLength;
  }
}

dbBtreePage::Item dbBtreePage::storeKey(const dbBtreeEntry& entry) {
  // Counted first, so that the offset is where the key starts: 4078 for a first key of 10 bytes.
  size += entry.key.size();
  const auto offset = static_cast<uint16_t>(kCapacity - size);
  std::copy(entry.key.begin(), entry.key.end(), reinterpret_cast<char*>(items) + offset);
  return {entry.id, static_cast<uint16_t>(entry.key.size()), offset};
}

}  // namespace orlax
