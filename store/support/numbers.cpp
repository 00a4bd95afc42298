#include "store/support/numbers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "store/support/text.h"

namespace orlax {

std::optional<int32_t> leadingInteger(std::string_view text) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\n\v\f\r")));
  if (text.size() > 1 && text[0] == '+' && isAsciiDigit(text[1])) text.remove_prefix(1);
  int32_t value = 0;
  std::errc error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
  if (error == std::errc::result_out_of_range) return std::nullopt;
  return value;
}

double leadingDouble(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size()) return value;
  // Blanks, "+", hexadecimal and values out of range are beyond from_chars.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(std::string(text).c_str(), nullptr, cLocale);
}

std::string formatDouble(double value) {
  constexpr int kPrecision = 10;
  char text[32];
  return {text,
          std::to_chars(text, std::end(text), value, std::chars_format::general, kPrecision).ptr};
}

std::string formatXsdDouble(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  return formatDouble(value);
}

std::string formatExactXsdDouble(double value) {
  if (!std::isfinite(value)) return formatXsdDouble(value);
  // Below 2^54 doubles are at most 2 apart, so a whole number needs every digit up to its last
  // non-zero one, and the plain form is shortest. From 2^54 they are 4 or more apart, and the plain
  // form of about half of them spells out a last digit that does not tell them apart.
  constexpr double kScientificFrom = 0x1p54;
  char text[32];
  char* end = std::abs(value) < kScientificFrom
                  ? std::to_chars(text, std::end(text), value).ptr
                  : std::to_chars(text, std::end(text), value, std::chars_format::scientific).ptr;
  return {text, end};
}

}  // namespace orlax
