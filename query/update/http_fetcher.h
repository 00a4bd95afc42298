// The web client's C interface, with its ownership in a type and exceptions let through.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "orlax/http_client.h"

namespace orlax {

class HttpFetcher {
 public:
  static constexpr int kOk = 200;

  // Nothing can be fetched without a client.
  bool hasClient() const { return client_ != nullptr; }

  // Returns the status, 0 for a transfer that failed. Only with kOk were the pieces the whole
  // document, and only then is what `consume` has thrown thrown again. It gets no piece after that.
  int get(const std::string& url, const std::function<void(std::string_view)>& consume);

 private:
  std::unique_ptr<::CWebClient, decltype(&httpClient_free)> client_{
      httpClient_new(0, "", nullptr, nullptr), httpClient_free};
};

// What to tell the user when there is no client.
constexpr std::string_view kNoHttpClient = "could not connect to internet";

}  // namespace orlax
