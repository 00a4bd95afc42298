#include "webclient/cookie_jar.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <sstream>
#include <vector>

#include "store/support/date_time.h"
#include "store/support/text.h"

namespace orlax {
namespace {

// Libcurl takes the lock of one kind of data while it holds that of another.
std::array<std::mutex, CURL_LOCK_DATA_LAST> jarLocks;

void lockJar(CURL* /*transfer*/, curl_lock_data kind, curl_lock_access /*access*/, void* /*user*/) {
  jarLocks[kind].lock();
}

void unlockJar(CURL* /*transfer*/, curl_lock_data kind, void* /*user*/) { jarLocks[kind].unlock(); }

CURLSH* makeJar() {
  CURLSH* jar = created(curl_share_init());
  curl_share_setopt(jar, CURLSHOPT_LOCKFUNC, lockJar);
  curl_share_setopt(jar, CURLSHOPT_UNLOCKFUNC, unlockJar);
  if (curl_share_setopt(jar, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
    curl_share_cleanup(jar);
    throwInternetException(CURLE_OUT_OF_MEMORY);
  }
  return jar;
}

std::string cookieDomain(const HttpUrl& url) {
  const bool isIpv6 = url.host.starts_with('[');
  return asciiLower(isIpv6 ? url.host.substr(1, url.host.size() - 2) : url.host);
}

// A line of libcurl's list. Libcurl cannot be asked which cookies go to a URL without sending them.
struct ListedCookie {
  explicit ListedCookie(std::string_view line) {
    constexpr std::string_view kHttpOnly = "#HttpOnly_";
    if (line.starts_with(kHttpOnly)) line.remove_prefix(kHttpOnly.size());
    std::istringstream fields{std::string(line)};
    for (std::string* field : {&domain, &subdomains, &path, &secure, &expires, &name, &value}) {
      std::getline(fields, *field, '\t');
    }
  }

  bool goesTo(const HttpUrl& url) const {
    const std::string host = cookieDomain(url), own = asciiLower(domain);
    const bool hostFits = subdomains == "TRUE" ? ("." + host).ends_with(own) : host == own;
    const bool pathFits = (url.path + "/").starts_with(path.ends_with('/') ? path : path + "/");
    const bool alive = expires == "0" || std::stoll(expires) >= currentTime();
    return hostFits && pathFits && alive && (url.secure || secure != "TRUE");
  }

  std::string domain, subdomains, path, secure, expires, name, value;
};

}  // namespace

void attachCookieJar(CurlEasy& transfer) {
  static CURLSH* const jar = makeJar();
  transfer.set(CURLOPT_SHARE, jar);
  transfer.set(CURLOPT_COOKIEFILE, "");  // switches cookies on, and reads no file
}

void setCookie(const HttpUrl& url, std::string_view name, std::string_view value) {
  requireOneLine(concat(name, value), "cookie");
  if (name.empty() || name.find_first_of("=;\t") != std::string_view::npos ||
      contains(value, "\t")) {
    throw CInternetException("invalid cookie name or value");
  }
  const std::string domain = cookieDomain(url);
  const std::string directory = url.path.substr(0, url.path.rfind('/') + 1);
  const size_t attributes = value.find(';');

  // Only the list's own form can tie a cookie to one host. In a header the last attribute of a kind
  // holds, so the value can choose the path but not the domain.
  const std::string line =
      attributes == std::string_view::npos
          ? concat(domain, "\tFALSE\t", directory, "\tFALSE\t0\t", name, "\t", value)
          : concat("Set-Cookie: ", name, "=", value.substr(0, attributes), "; path=", directory,
                   value.substr(attributes), "; domain=", domain);
  CurlEasy jar;
  attachCookieJar(jar);
  jar.set(CURLOPT_COOKIELIST, line.c_str());
}

std::string getCookie(const HttpUrl& url) {
  CurlEasy jar;
  attachCookieJar(jar);
  curl_slist* list = nullptr;
  curl_easy_getinfo(jar.get(), CURLINFO_COOKIELIST, &list);
  const CurlOwned<curl_slist> owner(list);

  std::vector<ListedCookie> cookies;
  for (; list; list = list->next) {
    ListedCookie cookie(list->data);
    if (cookie.goesTo(url)) cookies.push_back(std::move(cookie));
  }
  std::stable_sort(cookies.begin(), cookies.end(),
                   [](const auto& a, const auto& b) { return a.path.size() > b.path.size(); });
  std::string text;
  for (const ListedCookie& cookie : cookies) {
    text += concat(text.empty() ? "" : "; ", cookie.name, "=", cookie.value);
  }
  return text;
}

}  // namespace orlax
