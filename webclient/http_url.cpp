#include "webclient/http_url.h"

#include "webclient/curl_support.h"

namespace orlax {
namespace {

// Empty when the URL has no such part.
std::string partOf(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  const CURLUcode code = curl_url_get(url, part, &text, flags);
  const CurlOwned<char> owner(text);
  if (code == CURLUE_OUT_OF_MEMORY) throwInternetException(CURLE_OUT_OF_MEMORY);
  return text ? text : "";
}

}  // namespace

HttpUrl::HttpUrl(std::string_view url) {
  requireOneLine(url, "URL");
  startCurl();
  const CurlOwned<CURLU> parts(created(curl_url()));
  constexpr unsigned kFlags = CURLU_ALLOW_SPACE | CURLU_URLENCODE | CURLU_NON_SUPPORT_SCHEME;
  // A fragment is not sent, and libcurl would trip over a blank in it.
  const std::string target(url.substr(0, url.find('#')));
  if (curl_url_set(parts.get(), CURLUPART_URL, target.c_str(), kFlags) != CURLUE_OK) {
    throwInternetException(CURLE_URL_MALFORMAT);
  }
  const std::string scheme = partOf(parts.get(), CURLUPART_SCHEME);
  secure = scheme == "https";
  if (!secure && scheme != "http") throwInternetException(CURLE_UNSUPPORTED_PROTOCOL);

  afterScheme = partOf(parts.get(), CURLUPART_URL).substr(scheme.size());
  host = partOf(parts.get(), CURLUPART_HOST);
  port = partOf(parts.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  path = partOf(parts.get(), CURLUPART_PATH);
  const std::string query = partOf(parts.get(), CURLUPART_QUERY);
  object = query.empty() ? path : path + "?" + query;
}

}  // namespace orlax
