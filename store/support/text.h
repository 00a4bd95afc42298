// Small text operations that do not depend on the host's locale.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace orlax {

constexpr bool isAsciiDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

constexpr std::string_view booleanText(bool value) { return value ? "true" : "false"; }

// The value of a hexadecimal digit, or -1.
constexpr int hexDigitValue(char c) {
  if (isAsciiDigit(c)) return c - '0';
  return asciiLower(c) >= 'a' && asciiLower(c) <= 'f' ? asciiLower(c) - 'a' + 10 : -1;
}

// Appends the two hexadecimal digits of `byte`, in upper case.
inline void appendHex(std::string& text, unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  text += {kDigits[byte >> 4], kDigits[byte & 15]};
}

inline std::string asciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = asciiLower(c);
  return lower;
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// What follows the last "."; empty when there is none.
inline std::string_view fileExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? "" : name.substr(dot + 1);
}

// The pieces, each convertible to a string_view, one after the other.
template <class... Pieces>
std::string concat(const Pieces&... pieces) {
  std::string text;
  text.reserve((std::string_view(pieces).size() + ...));
  (text.append(std::string_view(pieces)), ...);
  return text;
}

// Line `number` of `source` (the first is 1) between double quotes, as error messages show it;
// empty when there is no such line. A line of many kilobytes is cut.
std::string quotedSourceLine(std::string_view source, int number);

}  // namespace orlax
