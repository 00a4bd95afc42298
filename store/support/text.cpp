#include "store/support/text.h"

namespace orlax {

std::string quotedSourceLine(std::string_view source, int number) {
  constexpr size_t kLongestQuote = 8192;
  for (int line = 1; line < number; ++line) {
    size_t end = source.find('\n');
    if (end == std::string_view::npos) return {};
    source.remove_prefix(end + 1);
  }
  source = source.substr(0, kLongestQuote);
  // A message often ends up as a C string, which a NUL would cut short.
  constexpr std::string_view kLineEnds("\r\n\0", 3);
  return concat("\"", source.substr(0, source.find_first_of(kLineEnds)), "\"");
}

}  // namespace orlax
