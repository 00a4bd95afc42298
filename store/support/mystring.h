// The string of terms, names and thrown error texts.
//
// - It lives on the thread allocator and is always NUL-terminated.
// - It never holds more than kMaxLength characters: an operation that would make it longer throws
//   std::length_error("string too long") and changes nothing.
// - Searching and slicing are those of view().
#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "store/support/thread_allocator.h"

namespace orlax {

class mystring {
 public:
  static constexpr size_t kMaxLength = 16383;

  mystring() = default;
  explicit mystring(std::string_view text) { append(text); }

  mystring& operator=(std::string_view text) {
    checkLength(text.size());
    text_.assign(text);
    return *this;
  }
  mystring& append(std::string_view text) {
    checkLength(size() + text.size());
    text_.append(text);
    return *this;
  }
  mystring& operator+=(std::string_view text) { return append(text); }
  mystring& operator+=(char c) { return append({&c, 1}); }
  void resize(size_t length) {
    checkLength(length);
    text_.resize(length);
  }
  void clear() { text_.clear(); }

  std::string_view view() const { return text_; }
  operator std::string_view() const { return text_; }
  const char* c_str() const { return text_.c_str(); }
  const char* data() const { return text_.data(); }
  char* data() { return text_.data(); }
  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }

  friend bool operator==(const mystring& a, const mystring& b) { return a.view() == b.view(); }
  friend bool operator==(const mystring& a, std::string_view b) { return a.view() == b; }
  friend auto operator<=>(const mystring& a, const mystring& b) { return a.view() <=> b.view(); }
  friend auto operator<=>(const mystring& a, std::string_view b) { return a.view() <=> b; }

 private:
  static void checkLength(size_t length) {
    if (length > kMaxLength) throwTooLong();
  }
  [[noreturn]] static void throwTooLong();

  std::basic_string<char, std::char_traits<char>, threadAllocator::For<char>> text_;
};

}  // namespace orlax
