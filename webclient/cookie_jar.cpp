#include "webclient/cookie_jar.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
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

  std::string line() const {
    return concat(domain, "\t", subdomains, "\t", path, "\t", secure, "\t", expires, "\t", name,
                  "\t", value);
  }

  bool coversHostOf(const HttpUrl& url) const {
    const std::string host = cookieDomain(url), own = asciiLower(domain);
    return subdomains == "TRUE" ? ("." + host).ends_with(own) : host == own;
  }

  bool goesTo(const HttpUrl& url) const {
    const bool pathFits = (url.path + "/").starts_with(path.ends_with('/') ? path : path + "/");
    const bool alive = expires == "0" || std::stoll(expires) >= currentTime();
    return coversHostOf(url) && pathFits && alive && (url.secure || secure != "TRUE");
  }

  std::string domain, subdomains, path, secure, expires, name, value;
};

std::vector<ListedCookie> listCookies(CurlEasy& jar) {
  curl_slist* list = nullptr;
  curl_easy_getinfo(jar.get(), CURLINFO_COOKIELIST, &list);
  const CurlOwned<curl_slist> owner(list);
  std::vector<ListedCookie> cookies;
  for (; list; list = list->next) cookies.emplace_back(list->data);
  return cookies;
}

// The cookie as if the URL's server had sent it; nothing if it would have been ignored.
//
// Libcurl reads a header that comes without a request only if it has a domain, and then gives the
// cookie to the subdomains too. So it reads into a jar of its own, with marks for the domain and
// the path: the last attribute of a kind holds, so a mark is left where the value has none.
std::optional<ListedCookie> readCookie(const HttpUrl& url, std::string_view name,
                                       std::string_view value) {
  constexpr std::string_view kNoDomain = ".unset.invalid", kNoPath = "/unset.invalid";
  const size_t attributes = std::min(value.find(';'), value.size());
  const std::string header =
      concat("Set-Cookie: ", name, "=", value.substr(0, attributes), "; domain=", kNoDomain,
             "; path=", kNoPath, value.substr(attributes));
  CurlEasy reader;
  reader.set(CURLOPT_COOKIELIST, header.c_str());
  std::vector<ListedCookie> cookies = listCookies(reader);
  if (cookies.empty()) return std::nullopt;

  ListedCookie& cookie = cookies.front();
  if (cookie.domain == kNoDomain) {
    cookie.domain = cookieDomain(url);
    cookie.subdomains = "FALSE";
  }
  if (cookie.path == kNoPath) cookie.path = url.path.substr(0, url.path.rfind('/') + 1);
  if (!cookie.coversHostOf(url)) return std::nullopt;
  return std::move(cookie);
}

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
  const std::optional<ListedCookie> cookie = readCookie(url, name, value);
  if (!cookie) return;
  CurlEasy jar;
  attachCookieJar(jar);
  jar.set(CURLOPT_COOKIELIST, cookie->line().c_str());
}

std::string getCookie(const HttpUrl& url) {
  CurlEasy jar;
  attachCookieJar(jar);
  std::vector<ListedCookie> cookies = listCookies(jar);
  std::erase_if(cookies, [&](const ListedCookie& cookie) { return !cookie.goesTo(url); });
  std::stable_sort(cookies.begin(), cookies.end(),
                   [](const auto& a, const auto& b) { return a.path.size() > b.path.size(); });
  std::string text;
  for (const ListedCookie& cookie : cookies) {
    text += concat(text.empty() ? "" : "; ", cookie.name, "=", cookie.value);
  }
  return text;
}

}  // namespace orlax
