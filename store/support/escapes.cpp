/*
 * Decodes backslash escapes for strings and IRIs. One loop, decode, copies the plain stretches and
 * hands each backslash to a callback, which appends the meaning and takes the escape off the front
 * of the text; both kinds share takeCharacter for numeric escapes. A bad numeric escape throws
 * EscapeError, and result then keeps what was decoded before it.
 */
#include "store/support/escapes.h"

#include "store/support/text.h"
#include "store/support/utf8.h"

namespace orlax {
namespace {

constexpr const char* kBadUnicodeEscape = "unicode character expected";
constexpr const char* kBadInternalEscape = "unicode coding error";

// Takes a backslash, a letter and `digits` hexadecimal digits off the text.
char32_t takeCode(std::string_view& text, size_t digits, const char* complaint) {
  if (text.size() < 2 + digits) throw EscapeError(complaint);
  char32_t code = 0;
  for (char digit : text.substr(2, digits)) {
    if (hexDigitValue(digit) < 0) throw EscapeError(complaint);
    code = code * 16 + hexDigitValue(digit);
  }
  text.remove_prefix(2 + digits);
  return code;
}

// Decodes the \u, \U or \c escape at the start of the text, or a surrogate pair of two such.
void takeCharacter(std::string& result, std::string_view& text, const char* complaint) {
  std::string_view escape = text.substr(0, 2);
  size_t digits = escape == "\\U" ? 8 : 4;
  char32_t code = takeCode(text, digits, complaint);
  // The text now begins after the first escape; both halves of a pair must use the same escape
  // letter.
  if (code >= 0xD800 && code < 0xDC00 && text.starts_with(escape)) {
    char32_t low = takeCode(text, digits, complaint);
    if (low >= 0xDC00 && low <= 0xDFFF) code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  // Also catches a high half followed by something other than a low half, since code is then still
  // the surrogate.
  if (isSurrogate(code) || code > kLastCodePoint) throw EscapeError(complaint);
  appendUtf8(result, code);
}

void decodeInternalEscape(std::string& result, std::string_view& text) {
  // Only 0 to 9 select the numeric form: \c0041 is A, while \cA is a quote and then A.
  if (text.size() > 2 && isAsciiDigit(text[2])) {
    return takeCharacter(result, text, kBadInternalEscape);
  }
  result += '"';
  text.remove_prefix(2);
}

void takeStringEscape(std::string& result, std::string_view& text) {
  constexpr std::string_view kLetters = "tnrbf\"'\\";
  constexpr std::string_view kMeanings = "\t\n\r\b\f\"'\\";
  std::string_view escape = text.substr(0, 2);
  if (escape == "\\u" || escape == "\\U") return takeCharacter(result, text, kBadUnicodeEscape);
  if (escape == "\\c") return decodeInternalEscape(result, text);
  // A lone backslash at the end of the text is its own last character, so it is found here and
  // stays a backslash.
  size_t known = kLetters.find(escape.back());
  result += known == std::string_view::npos ? escape : kMeanings.substr(known, 1);
  text.remove_prefix(escape.size());
}

void takeIriEscape(std::string& result, std::string_view& text) {
  if (!text.starts_with("\\u") && !text.starts_with("\\U")) throw EscapeError(kBadUnicodeEscape);
  takeCharacter(result, text, kBadUnicodeEscape);
}

// Copies the text, leaving whatever starts with a backslash to `takeEscape`.
void decode(std::string& result, std::string_view text,
            void takeEscape(std::string&, std::string_view&)) {
  for (size_t next = text.find('\\'); next != std::string_view::npos; next = text.find('\\')) {
    result += text.substr(0, next);
    text.remove_prefix(next);
    // The callback must shorten text, or the loop would find the same backslash again.
    takeEscape(result, text);
  }
  result += text;
}

}  // namespace

void decodeStringEscapes(std::string& result, std::string_view text) {
  decode(result, text, takeStringEscape);
}

void decodeIriEscapes(std::string& result, std::string_view text) {
  decode(result, text, takeIriEscape);
}

}  // namespace orlax
