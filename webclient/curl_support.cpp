#include "webclient/curl_support.h"

#include "store/support/text.h"

namespace orlax {

// Never undone: the module is never unloaded, and a thread may be in a transfer at exit.
void startCurl() {
  static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (code != CURLE_OK) throwInternetException(code);
}

CurlEasy::CurlEasy() {
  startCurl();
  handle_ = created(curl_easy_init());
}

void requireOneLine(std::string_view text, std::string_view what) {
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    throw CInternetException(concat("line break or NUL in the ", what));
  }
}

}  // namespace orlax
