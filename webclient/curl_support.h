// Libcurl's objects with owners, and its failures as CInternetException.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string_view>

#include "webclient/internet_exception.h"

namespace orlax {

struct CurlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  void operator()(char* text) const { curl_free(text); }
};
template <class T>
using CurlOwned = std::unique_ptr<T, CurlDeleter>;

// Call before any other use of libcurl, from any thread and as often as you like.
void startCurl();

// Passes on what a function of libcurl has made.
template <class T>
T* created(T* object) {
  if (!object) throwInternetException(CURLE_OUT_OF_MEMORY);
  return object;
}

// The settings and the state of one transfer.
class CurlEasy {
 public:
  CurlEasy();
  CurlEasy(const CurlEasy&) = delete;
  CurlEasy& operator=(const CurlEasy&) = delete;
  ~CurlEasy() { curl_easy_cleanup(handle_); }

  CURL* get() const { return handle_; }

  template <class Value>
  void set(CURLoption option, Value value) {
    if (const CURLcode code = curl_easy_setopt(handle_, option, value))
      throwInternetException(code);
  }

 private:
  CURL* handle_;
};

// Refuses a text that would end early, or start a header of its own, in a request.
void requireOneLine(std::string_view text, std::string_view what);

}  // namespace orlax
