#pragma once

#include <string>
#include <string_view>

namespace orlax {

// An http or https URL, split by libcurl. Blanks and bytes beyond ASCII are percent-encoded.
struct HttpUrl {
  // Throws CInternetException for any other text.
  explicit HttpUrl(std::string_view url);

  std::string afterScheme;  // from "://" on
  bool secure;
  std::string host, port;
  std::string path;
  std::string object;  // the path and the query
};

}  // namespace orlax
