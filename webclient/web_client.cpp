#include "webclient/web_client.h"

#include <utility>

namespace orlax {

std::unique_ptr<CHttpFile> CWebClient::send(WebRequest request) {
  const HttpUrl url(request.url);
  connect(url);
  auto file = openRequest(connection_, request.verb, url);
  file->addRequestHeaders({{"Referer", request.referer},
                           {"Accept", request.acceptTypes},
                           {"Content-Type", request.contentType.value_or(contentType_)}});
  if (request.contentType) contentType_ = *request.contentType;
  file->send(std::move(request.body));
  return file;
}

void CWebClient::connect(const HttpUrl& url) {
  // A callback may start a request while the answer to another is still being read.
  const bool isFree = connection_.use_count() == 1;
  if (isFree && connection_->leadsTo(url)) return;
  connection_ = session_.value().getHttpConnection(url, connectFlags_, credentials_);
}

}  // namespace orlax
