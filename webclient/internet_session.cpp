#include "webclient/internet_session.h"

#include <algorithm>
#include <cstdlib>

#include "webclient/cookie_jar.h"

namespace orlax {
namespace {

constexpr long kConnectSeconds = 30;
constexpr long kStallSeconds = 60;

// Libcurl wants commas, and writes "*.example.org" as "example.org".
std::string curlBypassList(std::string_view hosts) {
  std::string list;
  while (!hosts.empty()) {
    std::string_view host = hosts.substr(0, hosts.find_first_of(";, \t"));
    hosts.remove_prefix(std::min(host.size() + 1, hosts.size()));
    if (host == "*") return "*";
    if (host.starts_with("*.")) host.remove_prefix(2);
    if (!host.empty()) list.append(list.empty() ? "" : ",").append(host);
  }
  return list;
}

// The usual ways to trust other authorities than the system's, which libcurl leaves to its caller.
void setTrustedAuthorities(CurlEasy& transfer) {
  const auto setFrom = [&](const char* variable, CURLoption option) {
    if (const char* path = std::getenv(variable); path && *path) transfer.set(option, path);
  };
  setFrom("SSL_CERT_DIR", CURLOPT_CAPATH);
  setFrom("SSL_CERT_FILE", CURLOPT_CAINFO);
  setFrom("CURL_CA_BUNDLE", CURLOPT_CAINFO);
}

}  // namespace

CInternetSession::CInternetSession(std::optional<std::string_view> agent, std::string_view proxy,
                                   std::string_view proxyBypass)
    : agent_(agent.value_or("ORLAXDB agent")),
      proxy_(proxy),
      proxyBypass_(curlBypassList(proxyBypass)) {
  requireOneLine(agent_, "user agent");
  requireOneLine(proxy_, "proxy");
  startCurl();
}

void CInternetSession::configure(CurlEasy& transfer) const {
  transfer.set(CURLOPT_USERAGENT, agent_.c_str());
  if (!proxy_.empty()) transfer.set(CURLOPT_PROXY, proxy_.c_str());
  // Even an empty list overrides the environment's, which belongs to the environment's proxy.
  if (!proxy_.empty() || !proxyBypass_.empty()) transfer.set(CURLOPT_NOPROXY, proxyBypass_.c_str());

  transfer.set(CURLOPT_NOSIGNAL, 1L);  // signals belong to the host
  transfer.set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  transfer.set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  transfer.set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  transfer.set(CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  setTrustedAuthorities(transfer);
  attachCookieJar(transfer);
}

}  // namespace orlax
