// The columns that the printed lists of graphs and of rule sets share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/support/text.h"

namespace orlax {

inline std::string rightAligned(int64_t number, size_t width) {
  const std::string digits = std::to_string(number);
  return std::string(std::max(width, digits.size()) - digits.size(), ' ') + digits;
}

inline std::string uriAndSource(std::string_view uri, std::string_view source) {
  return source.empty() ? std::string(uri) : concat(uri, " (", source, ")");
}

}  // namespace orlax
