#include <string_view>

#include "orlax/http_client.h"
#include "webclient/web_client.h"

// The type that C callers see.
struct CWebClient : orlax::CWebClient {};

namespace {

constexpr size_t kLongestStatusText = 1023;

}  // namespace

CWebClient* httpClient_new(int /*cache*/, const char* proxy, const char* userAgent,
                           const char* proxyBypass) {
  try {
    auto client = std::make_unique<CWebClient>();
    client->openSession({userAgent ? userAgent : "Mozilla/4.0", proxy ? proxy : "",
                         proxyBypass ? proxyBypass : ""});
    return client.release();
  } catch (const std::exception&) {
    return nullptr;
  }
}

int httpClient_get(CWebClient* client, const CHttpRequest* request, HttpChunkCallback callback,
                   void* user) {
  if (!client || !request || !callback) return 0;
  const auto deliver = [&](std::string_view text) {
    callback(text.data(), int(text.size()), user);
  };
  try {
    orlax::WebRequest get;
    get.url = request->url ? request->url : "";
    const auto answer = client->send(std::move(get));
    const int status = answer->queryStatusCode();
    if (status == orlax::kHttpOk) {
      answer->forEachChunk(deliver);
    } else {
      deliver(answer->describeStatus().substr(0, kLongestStatusText));
    }
    return status;
  } catch (const orlax::CInternetException& failure) {
    deliver(failure.getErrorMessage());
  } catch (const std::exception& failure) {
    deliver(orlax::CInternetException(failure.what()).getErrorMessage());
  }
  return 0;
}

void httpClient_free(CWebClient* client) { delete client; }
