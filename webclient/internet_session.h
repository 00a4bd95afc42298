// What all the requests of one client have in common.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "webclient/curl_support.h"

namespace orlax {

class CHttpConnection;
struct HttpUrl;

struct ConnectFlags {
  bool dontCache = true;  // there is no cache: this is only listed
  bool reload = false;    // asks proxies for a fresh copy
  bool secure = false;    // uses TLS whatever the URL's scheme
  bool noAutoRedirect = false;
};

struct Credentials {
  std::string user, password;
};

class CInternetSession {
 public:
  // An empty agent sends none. An empty proxy means that of the environment. `proxyBypass` lists
  // hosts and domains, separated by ";", "," or blanks. Throws CInternetException.
  CInternetSession(std::optional<std::string_view> agent, std::string_view proxy,
                   std::string_view proxyBypass);

  // A connection to the URL's host and port, with a copy of this session's settings.
  std::shared_ptr<CHttpConnection> getHttpConnection(const HttpUrl& server, ConnectFlags flags,
                                                     Credentials credentials) const;

  void configure(CurlEasy& transfer) const;

 private:
  std::string agent_, proxy_, proxyBypass_;
};

}  // namespace orlax
