/*
 * Converts between code points and UTF-8 bytes. The decoder takes the length from the lead byte,
 * gathers six bits from each following byte, and then compares that length with the one the
 * encoder would use.
 */
#include "store/support/utf8.h"

#include <bit>

namespace orlax {
namespace {

int encodedLength(char32_t codePoint) {
  return 1 + (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
}

}  // namespace

void appendUtf8(std::string& text, char32_t codePoint) {
  constexpr unsigned char kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
  int following = encodedLength(codePoint) - 1;
  // U+00E9 takes two bytes: 0xC0 | 3 gives 0xC3, then 0x80 | 0x29 gives 0xA9.
  text += char(kLeadBits[following] | codePoint >> 6 * following);
  while (following-- > 0) text += char(0x80 | (codePoint >> 6 * following & 0x3F));
}

std::optional<char32_t> takeUtf8(std::string_view& text) {
  unsigned char lead = text[0];
  text.remove_prefix(1);
  if (lead < 0x80) return lead;

  int length = std::countl_one(lead);
  if (length < 2 || length > 4 || text.size() < size_t(length - 1)) return std::nullopt;
  char32_t codePoint = lead & 0x7F >> length;
  for (char c : text.substr(0, length - 1)) {
    if ((c & 0xC0) != 0x80) return std::nullopt;
    codePoint = codePoint << 6 | (c & 0x3F);
  }
  // The bytes C0 80 decode to 0, which needs one byte and not two, so they are refused.
  if (encodedLength(codePoint) != length || isSurrogate(codePoint) || codePoint > kLastCodePoint) {
    return std::nullopt;
  }
  text.remove_prefix(length - 1);
  return codePoint;
}

bool isUtf8(std::string_view text) {
  while (!text.empty()) {
    if (!takeUtf8(text)) return false;
  }
  return true;
}

}  // namespace orlax
