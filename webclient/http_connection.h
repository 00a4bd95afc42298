// The way to one server. It opens its socket with the first request and keeps it for the next.
// A connection carries one transfer at a time.
#pragma once

#include <optional>
#include <string>

#include "webclient/curl_support.h"
#include "webclient/http_url.h"
#include "webclient/internet_session.h"

namespace orlax {

// Moves a transfer along only when asked to, so that the receiver sets the pace.
class CInternetConnection {
 public:
  explicit CInternetConnection(const HttpUrl& server);
  CInternetConnection(const CInternetConnection&) = delete;
  CInternetConnection& operator=(const CInternetConnection&) = delete;
  ~CInternetConnection() { curl_multi_cleanup(multi_); }

  bool leadsTo(const HttpUrl& url) const { return url.host == host_ && url.port == port_; }

  void start(CurlEasy& transfer);
  // Harmless for a transfer that has not started.
  void stop(CurlEasy& transfer) { curl_multi_remove_handle(multi_, transfer.get()); }

  // Waits until there is something to do, and does it. Gives the outcome once the transfer is over.
  std::optional<CURLcode> advance();

 private:
  std::string host_, port_;
  CURLM* multi_;
};

// Keeps the settings that it was opened with.
class CHttpConnection : public CInternetConnection {
 public:
  CHttpConnection(CInternetSession session, const HttpUrl& server, ConnectFlags flags,
                  Credentials credentials);

  const ConnectFlags& flags() const { return flags_; }

  void configure(CurlEasy& transfer, const HttpUrl& url) const;

 private:
  CInternetSession session_;
  ConnectFlags flags_;
  Credentials credentials_;
};

}  // namespace orlax
