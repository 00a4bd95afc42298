#include "webclient/http_connection.h"

#include <memory>
#include <utility>

#include "store/support/text.h"

namespace orlax {
namespace {

constexpr long kMostRedirects = 30;

// Libcurl wakes up earlier when one of its own timers is due.
constexpr int kLongestWaitMilliseconds = 1000;

void check(CURLMcode code) {
  if (code != CURLM_OK) throw CInternetException(curl_multi_strerror(code));
}

}  // namespace

CInternetConnection::CInternetConnection(const HttpUrl& server)
    : host_(server.host), port_(server.port), multi_(created(curl_multi_init())) {}

void CInternetConnection::start(CurlEasy& transfer) {
  check(curl_multi_add_handle(multi_, transfer.get()));
}

std::optional<CURLcode> CInternetConnection::advance() {
  int count = 0;
  check(curl_multi_poll(multi_, nullptr, 0, kLongestWaitMilliseconds, nullptr));
  check(curl_multi_perform(multi_, &count));
  if (const CURLMsg* done = curl_multi_info_read(multi_, &count)) return done->data.result;
  return std::nullopt;
}

std::shared_ptr<CHttpConnection> CInternetSession::getHttpConnection(
    const HttpUrl& server, ConnectFlags flags, Credentials credentials) const {
  return std::make_shared<CHttpConnection>(*this, server, flags, std::move(credentials));
}

CHttpConnection::CHttpConnection(CInternetSession session, const HttpUrl& server,
                                 ConnectFlags flags, Credentials credentials)
    : CInternetConnection(server),
      session_(std::move(session)),
      flags_(flags),
      credentials_(std::move(credentials)) {}

void CHttpConnection::configure(CurlEasy& transfer, const HttpUrl& url) const {
  session_.configure(transfer);
  const char* scheme = url.secure || flags_.secure ? "https" : "http";
  transfer.set(CURLOPT_URL, concat(scheme, url.afterScheme).c_str());
  transfer.set(CURLOPT_PROTOCOLS_STR, flags_.secure ? "https" : "http,https");  // redirects too
  transfer.set(CURLOPT_FOLLOWLOCATION, long(!flags_.noAutoRedirect));
  transfer.set(CURLOPT_MAXREDIRS, kMostRedirects);

  // Libcurl keeps these from any other host, port or scheme that a redirect leads to.
  if (!credentials_.user.empty()) transfer.set(CURLOPT_USERNAME, credentials_.user.c_str());
  if (!credentials_.password.empty()) transfer.set(CURLOPT_PASSWORD, credentials_.password.c_str());
}

}  // namespace orlax
