// An HTTP client: one session, and one connection that lasts while host and port stay the same.
// It is used by one thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "webclient/http_file.h"

namespace orlax {

// The one status that counts as success.
constexpr int kHttpOk = 200;

struct WebRequest {
  HttpVerb verb = HttpVerb::kGet;
  std::string url;
  std::string referer, acceptTypes;  // not sent when empty
  // Stays with the client, and is sent with its later requests too.
  std::optional<std::string> contentType;
  std::string body;
};

class CWebClient {
 public:
  void openSession(CInternetSession session) { session_ = std::move(session); }
  bool hasSession() const { return session_.has_value(); }

  // These two take effect with the next new connection.
  ConnectFlags& connectFlags() { return connectFlags_; }
  void setCredentials(Credentials credentials) { credentials_ = std::move(credentials); }

  // Needs a session. Returns the answer, ready to be read, or throws CInternetException.
  std::unique_ptr<CHttpFile> send(WebRequest request);

 private:
  void connect(const HttpUrl& url);

  std::optional<CInternetSession> session_;
  std::shared_ptr<CHttpConnection> connection_;
  ConnectFlags connectFlags_;
  Credentials credentials_;
  std::string contentType_;
};

}  // namespace orlax
