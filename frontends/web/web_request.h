// One request, as the handlers see it. Only this class calls httpd or knows its records.
//
// The texts that it gives live as long as the request. Reading the body and sending wait for the
// client, so neither is done under the store lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/web/host_interface.h"

namespace orlax {

inline constexpr int kStatusOk = 200;
inline constexpr int kStatusBadRequest = 400;
inline constexpr int kStatusNotFound = 404;

// For the life of the process; set before any request is made into a WebRequest.
void setHostFunctions(const HostFunctions& functions);

class WebRequest {
 public:
  explicit WebRequest(request_rec* record) : record_(record) {}

  request_rec* record() const { return record_; }

  bool isGet() const;  // also for HEAD
  bool isPost() const;

  // Empty when absent.
  std::string_view method() const;
  std::string_view path() const;         // decoded
  std::string_view pathAsSent() const;   // still percent-encoded, so a link made of it leads back
  std::string_view queryString() const;  // as it was sent
  std::string_view fileName() const;     // what the path maps to
  std::string_view documentRoot() const;

  // Null when absent.
  const char* hostName() const;
  const char* user() const;
  const char* authenticationType() const;

  std::optional<std::string_view> header(const char* name) const;
  std::vector<std::pair<std::string_view, std::string_view>> headers() const;

  // The whole body, once. Throws std::runtime_error unless all of it arrives.
  std::string readRequestBody();

  // Both count only until the first bytes leave.
  void setStatus(int status);
  void setContentType(const char* type);

  void send(std::string_view bytes);

 private:
  request_rec* record_;
};

// The answer to every failure but a faulty query. `sentBefore` precedes it in the body.
void sendErrorReply(WebRequest& request, std::string_view message, int status = kStatusBadRequest,
                    std::string_view sentBefore = {});

}  // namespace orlax
