/*
 * Splits form text into parameters and decodes them within the caller's buffer, which must outlive
 * the map, and does the reverse encoding for single values.
 */
#include "frontends/web/url_encoded.h"

#include <algorithm>

#include "store/support/text.h"

namespace orlax {
namespace {

// The decoded text is never longer, and so overwrites nothing that is still to be read.
std::string_view decodeInPlace(char* begin, const char* end) {
  char* out = begin;
  for (const char* in = begin; in != end; ++in) {
    // The length test comes first, so that the two digits are read only if they exist: "%20"
    // becomes a space, but "%2" at the end stays as it is.
    if (*in == '%' && end - in > 2 && hexDigitValue(in[1]) >= 0 && hexDigitValue(in[2]) >= 0) {
      *out++ = char(hexDigitValue(in[1]) * 16 + hexDigitValue(in[2]));
      in += 2;
    } else {
      *out++ = *in == '+' ? ' ' : *in;
    }
  }
  return {begin, out};
}

}  // namespace

ParameterMap decodeUrlEncoded(std::span<char> text) {
  ParameterMap parameters;
  char* const end = text.data() + text.size();
  for (char* name = text.data(); name != end;) {
    char* const valueEnd = std::find(name, end, '&');
    // Splitting precedes decoding, so an encoded "&" or "=" never separates. Only the first "="
    // counts: "q=a=b" gives `q` the value "a=b".
    char* const nameEnd = std::find(name, valueEnd, '=');
    char* const value = nameEnd == valueEnd ? valueEnd : nameEnd + 1;
    parameters.emplace(decodeInPlace(name, nameEnd), decodeInPlace(value, valueEnd));
    name = valueEnd == end ? end : valueEnd + 1;
  }
  return parameters;
}

std::optional<std::string_view> findParameter(const ParameterMap& parameters,
                                              std::string_view name) {
  const auto found = parameters.find(name);
  if (found == parameters.end()) return std::nullopt;
  return found->second;
}

std::string encodeParameterValue(std::string_view value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : value) {
    if (contains("%&+# ", {&c, 1})) {
      // For "&", which is 38, the digits are 38 / 16 = 2 and 38 % 16 = 6, giving "%26".
      encoded += {'%', kDigits[c / 16], kDigits[c % 16]};
    } else {
      encoded += c;
    }
  }
  return encoded;
}

}  // namespace orlax
