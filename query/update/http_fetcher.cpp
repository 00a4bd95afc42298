/*
 * Passes a download on to a C++ callback piece by piece, and carries an exception from that
 * callback around the C client that calls it.
 */
#include "query/update/http_fetcher.h"

#include <exception>

namespace orlax {
namespace {

struct Transfer {
  const std::function<void(std::string_view)>& consume;
  std::exception_ptr failure;
};

void feedChunk(const char* data, int length, void* user) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  try {
    if (!transfer.failure) transfer.consume({data, size_t(length)});
  } catch (...) {
    // An exception must not unwind through the C client. It is kept for get(), and the pieces that
    // still arrive are dropped.
    transfer.failure = std::current_exception();
  }
}

}  // namespace

int HttpFetcher::get(const std::string& url, const std::function<void(std::string_view)>& consume) {
  const CHttpRequest request{url.c_str(), {}};
  Transfer transfer{consume, nullptr};
  const int status = httpClient_get(client_.get(), &request, feedChunk, &transfer);
  if (status == kOk && transfer.failure) std::rethrow_exception(transfer.failure);
  return status;
}

}  // namespace orlax
