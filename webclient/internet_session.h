// What all the requests of one client have in common.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "webclient/curl_support.h"

namespace orlax {

class CInternetSession {
 public:
  // An empty agent sends none. An empty proxy means that of the environment. `proxyBypass` lists
  // hosts and domains, separated by ";", "," or blanks. Throws CInternetException.
  CInternetSession(std::optional<std::string_view> agent, std::string_view proxy,
                   std::string_view proxyBypass);

  void configure(CurlEasy& transfer) const;

 private:
  std::string agent_, proxy_, proxyBypass_;
};

}  // namespace orlax
