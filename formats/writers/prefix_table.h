// The prefixes of one document.
#pragma once

#include <string_view>

namespace orlax {

class CTurtleOut {
 public:
  // Maps `space` to `prefix`. An empty prefix stands for the store's, if it has one.
  void addPrefix(std::string_view prefix, std::string_view space);
};

}  // namespace orlax
