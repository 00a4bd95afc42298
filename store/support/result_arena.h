// Memory that is handed out piece by piece and given up all at once.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orlax {

class CResultArena {
 public:
  // `size` bytes, aligned for any scalar, valid until reset() or the arena's end.
  void* alloc(size_t size);

  // `count` value-initialised objects.
  template <class T>
  std::span<T> allocArray(size_t count) {
    static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= kAlignment);
    // NOLINTNEXTLINE(bugprone-sizeof-expression): T may well be a pointer
    T* objects = static_cast<T*>(alloc(count * sizeof(T)));
    std::uninitialized_value_construct_n(objects, count);
    return {objects, count};
  }

  // A NUL-terminated copy.
  const char* copyText(std::string_view text);

  // Frees every block but the first, which is used again from its start.
  void reset();

 private:
  static constexpr size_t kAlignment = 8;
  static constexpr size_t kBlockSize = 4080;

  void addBlock(size_t capacity);

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::span<std::byte> room_;  // the unused end of the last block
};

}  // namespace orlax
