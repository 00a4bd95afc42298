#pragma once

#include <curl/curl.h>

#include <stdexcept>
#include <string_view>

namespace orlax {

// A request could not be made, or its answer did not arrive whole.
class CInternetException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // What the caller of a request is told.
  std::string_view getErrorMessage() const {
    constexpr size_t kLongestMessage = 63;
    return std::string_view(what()).substr(0, kLongestMessage);
  }
};

[[noreturn]] inline void throwInternetException(CURLcode code) {
  throw CInternetException(curl_easy_strerror(code));
}

}  // namespace orlax
