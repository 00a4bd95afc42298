// The output sink: a memory buffer that grows, or a stream.
//
// A sink is used by one thread at a time. Text for the process's standard output is converted to
// the console's encoding; every other destination gets the UTF-8 bytes as they are.
#pragma once

#include <charconv>
#include <concepts>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace orlax {

class ConsoleEncoder;

class COutStream {
 public:
  COutStream();
  ~COutStream();

  // From here on the sink writes to `stream`, which it does not own, or to memory again when that
  // is null. Whether the writes succeeded is the stream's to tell.
  void setStream(std::ostream* stream);

  void write(const char* bytes, size_t count) {
    if (stream_) return writeToStream({bytes, count});
    buffer_.append(bytes, count);
  }

  // A line feed; a stream is also flushed.
  void endLine();

  // What memory mode has collected, NUL-terminated; valid until the next write.
  const char* text() const { return buffer_.c_str(); }
  std::string_view view() const { return buffer_; }
  bool empty() const { return buffer_.empty(); }
  void clear() { buffer_.clear(); }

  COutStream& operator<<(std::string_view text) {
    write(text.data(), text.size());
    return *this;
  }
  COutStream& operator<<(char c) { return *this << std::string_view(&c, 1); }
  COutStream& operator<<(double value);  // as "%.10g"
  template <std::integral Integer>
  COutStream& operator<<(Integer value) {
    char digits[20];
    return *this << std::string_view(digits, std::to_chars(digits, std::end(digits), value).ptr);
  }

 private:
  void writeToStream(std::string_view text);

  std::ostream* stream_ = nullptr;
  std::unique_ptr<ConsoleEncoder> encoder_;
  std::string buffer_;
};

}  // namespace orlax
