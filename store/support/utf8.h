#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlax {

constexpr bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
constexpr char32_t kLastCodePoint = 0x10FFFF;

void appendUtf8(std::string& text, char32_t codePoint);

// Takes the first character off a text that is not empty. Gives nothing, and takes one byte, when
// the text does not start with the shortest form of a Unicode scalar value.
std::optional<char32_t> takeUtf8(std::string_view& text);

// Whether the whole text is such characters.
bool isUtf8(std::string_view text);

}  // namespace orlax
