#include "webclient/url_encode.h"

#include "store/support/text.h"

namespace orlax {
namespace {

std::string percentEncode(std::string_view text, std::string_view plainMarks) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    if (isAsciiLetter(c) || isAsciiDigit(c) || plainMarks.find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      encoded += {'%', kDigits[byte / 16], kDigits[byte % 16]};
    }
  }
  return encoded;
}

}  // namespace

std::string urlEncode(std::string_view text) { return percentEncode(text, "!$'()*+,-._"); }

std::string formEncode(std::string_view text) { return percentEncode(text, "!$'()*,-._"); }

}  // namespace orlax
