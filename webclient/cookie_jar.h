// The cookies of the process: one jar, kept by libcurl, for every client on every thread.
#pragma once

#include <string>
#include <string_view>

#include "webclient/curl_support.h"
#include "webclient/http_url.h"

namespace orlax {

// The transfer sends cookies from the jar, and puts those that it receives into it.
void attachCookieJar(CurlEasy& transfer);

// For the URL's host and directory. Attributes may follow the value as in a Set-Cookie header; such
// a cookie also goes to the host's subdomains. Throws CInternetException for a cookie that could
// not be sent as it is.
void setCookie(const HttpUrl& url, std::string_view name, std::string_view value);

// "name=value" of each cookie that a request for the URL would carry, joined by "; ".
std::string getCookie(const HttpUrl& url);

}  // namespace orlax
