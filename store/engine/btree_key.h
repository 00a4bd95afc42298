// The order of B-tree keys. Most keys are short and differ early, so they are compared inline, a
// word at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orlax {

// The bytes at `bytes` as a number that orders as they do.
template <class Word>
uint64_t keyWord(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return __builtin_bswap64(word);
}

// Whether `a` comes before `b`: by unsigned bytes, a key before its extensions.
inline bool keyLess(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  size_t at = 0;
  for (; at + sizeof(uint64_t) <= common; at += sizeof(uint64_t)) {
    const uint64_t wordOfA = keyWord<uint64_t>(a.data() + at);
    const uint64_t wordOfB = keyWord<uint64_t>(b.data() + at);
    if (wordOfA != wordOfB) return wordOfA < wordOfB;
  }
  if (at + sizeof(uint32_t) <= common) {
    const uint64_t wordOfA = keyWord<uint32_t>(a.data() + at);
    const uint64_t wordOfB = keyWord<uint32_t>(b.data() + at);
    if (wordOfA != wordOfB) return wordOfA < wordOfB;
    at += sizeof(uint32_t);
  }
  for (; at < common; ++at) {
    if (a[at] != b[at]) return static_cast<uint8_t>(a[at]) < static_cast<uint8_t>(b[at]);
  }
  return a.size() < b.size();
}

// Whether `key` comes after every key that begins with `prefix`.
inline bool keyBeyond(std::string_view key, std::string_view prefix) {
  return keyLess(prefix, key.substr(0, prefix.size()));
}

}  // namespace orlax
