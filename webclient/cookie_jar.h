// The cookies of the process: one jar, kept by libcurl, for every client on every thread.
#pragma once

#include <string>
#include <string_view>

#include "webclient/curl_support.h"
#include "webclient/http_url.h"

namespace orlax {

// The transfer sends cookies from the jar, and puts those that it receives into it.
void attachCookieJar(CurlEasy& transfer);

// As if the URL's server had set it: for its host and directory, unless attributes after the value
// say otherwise, and ignored if it is too long or for a foreign domain. Throws CInternetException
// for a text that would not stay one cookie.
void setCookie(const HttpUrl& url, std::string_view name, std::string_view value);

// "name=value" of each cookie that a request for the URL would carry, joined by "; ".
std::string getCookie(const HttpUrl& url);

}  // namespace orlax
