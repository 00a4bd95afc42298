#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orlax {

// Converts UTF-8 to the encoding that the user's locale gives the console.
class ConsoleEncoder {
 public:
  // Null when the console takes UTF-8, or the locale names no encoding beyond ASCII.
  static std::unique_ptr<ConsoleEncoder> forConsole();
  static std::unique_ptr<ConsoleEncoder> forEncoding(const std::string& name);

  ConsoleEncoder(const ConsoleEncoder&) = delete;
  ConsoleEncoder& operator=(const ConsoleEncoder&) = delete;
  ~ConsoleEncoder();

  // A character that the encoding lacks becomes "?".
  std::string convert(std::string_view text);

 private:
  explicit ConsoleEncoder(void* converter) : converter_(converter) {}

  void* converter_;
};

}  // namespace orlax
