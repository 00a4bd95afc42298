#include "webclient/url_encode.h"

#include "store/support/text.h"

namespace orlax {
namespace {

std::string percentEncode(std::string_view text, std::string_view plainMarks) {
  std::string encoded;
  for (const char c : text) {
    if (isAsciiLetter(c) || isAsciiDigit(c) || plainMarks.find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      encoded += '%';
      appendHex(encoded, c);
    }
  }
  return encoded;
}

}  // namespace

std::string urlEncode(std::string_view text) { return percentEncode(text, "!$'()*+,-._"); }

std::string formEncode(std::string_view text) { return percentEncode(text, "!$'()*,-._"); }

}  // namespace orlax
