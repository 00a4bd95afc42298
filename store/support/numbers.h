// Numbers to and from text, whatever the host's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlax {

// The integer at the start of `text`, after blanks and a sign: 0 when there is none, and nothing
// when it does not fit 32 bits.
std::optional<int32_t> leadingInteger(std::string_view text);

// The floating-point number at the start of `text`, as strtod reads it; 0 when there is none.
double leadingDouble(std::string_view text);

// As printf's "%.10g".
std::string formatDouble(double value);

// As formatDouble, but infinities and NaN as XML Schema spells them: INF, -INF and NaN.
std::string formatXsdDouble(double value);

// As formatXsdDouble, but with the fewest digits that read back as `value` itself.
std::string formatExactXsdDouble(double value);

}  // namespace orlax
