/*
 * Cuts pieces from the front of room_; a request that does not fit starts a new block and gives up
 * the rest of the old one.
 */
#include "store/support/result_arena.h"

#include <algorithm>

namespace orlax {

void* CResultArena::alloc(size_t size) {
  // Rounding keeps room_ aligned for the next piece: 13 becomes 16.
  size = (size + kAlignment - 1) / kAlignment * kAlignment;
  // The first block has kBlockSize even before a larger request, because reset() assumes that
  // size.
  if (blocks_.empty()) addBlock(kBlockSize);
  if (size > room_.size()) addBlock(std::max(size, kBlockSize));
  void* piece = room_.data();
  room_ = room_.subspan(size);
  return piece;
}

const char* CResultArena::copyText(std::string_view text) {
  auto* copy = static_cast<char*>(alloc(text.size() + 1));
  *std::copy(text.begin(), text.end(), copy) = '\0';
  return copy;
}

void CResultArena::reset() {
  if (blocks_.empty()) return;
  blocks_.resize(1);
  room_ = {blocks_.front().get(), kBlockSize};
}

void CResultArena::addBlock(size_t capacity) {
  blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(capacity));
  room_ = {blocks_.back().get(), capacity};
}

}  // namespace orlax
