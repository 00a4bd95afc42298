// An array of words (numbers, pointers) whose first 128 need no allocation.
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "store/support/thread_allocator.h"

namespace orlax {

template <class Word>
class CSmallArray {
  static_assert(std::is_trivial_v<Word>);

 public:
  CSmallArray() = default;
  CSmallArray(const CSmallArray&) = delete;
  CSmallArray& operator=(const CSmallArray&) = delete;
  ~CSmallArray() {
    if (data_ != inline_) threadAllocator::free(nullptr, data_);
  }

  // A new last slot, not initialised. Growth is geometric, so filling takes linear time.
  Word& push() {
    if (count_ == capacity_) grow(count_ + 1 + std::max(kInlineSlots, count_ / 2));
    return data_[count_++];
  }

  // New slots are not initialised.
  void resize(size_t count) {
    if (count > capacity_) grow(count);
    count_ = count;
  }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  Word& operator[](size_t i) { return data_[i]; }
  const Word& operator[](size_t i) const { return data_[i]; }
  Word* begin() { return data_; }
  Word* end() { return data_ + count_; }
  const Word* begin() const { return data_; }
  const Word* end() const { return data_ + count_; }

 private:
  static constexpr size_t kInlineSlots = 128;

  void grow(size_t capacity) {
    bool spilled = data_ != inline_;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): a word may well be a pointer
    void* block = threadAllocator::realloc(capacity * sizeof(Word), spilled ? data_ : nullptr);
    if (!spilled) std::memcpy(block, inline_, sizeof inline_);
    data_ = static_cast<Word*>(block);
    capacity_ = capacity;
  }

  Word inline_[kInlineSlots];
  Word* data_ = inline_;
  size_t count_ = 0;
  size_t capacity_ = kInlineSlots;
};

}  // namespace orlax
