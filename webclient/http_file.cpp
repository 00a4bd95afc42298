#include "webclient/http_file.h"

#include <utility>

#include "store/support/text.h"

namespace orlax {

CInternetFile::CInternetFile(std::shared_ptr<CInternetConnection> connection)
    : connection_(std::move(connection)) {
  transfer_.set(CURLOPT_HEADERFUNCTION, receiveHeader);
  transfer_.set(CURLOPT_HEADERDATA, this);
  transfer_.set(CURLOPT_WRITEFUNCTION, receiveBody);
  transfer_.set(CURLOPT_WRITEDATA, this);
}

size_t CInternetFile::receiveHeader(char* line, size_t size, size_t count, void* self) noexcept {
  const std::string_view text(line, size * count);
  bool& complete = static_cast<CInternetFile*>(self)->headersComplete_;
  if (text.starts_with("HTTP/")) complete = false;
  if (text == "\r\n" || text == "\n") complete = true;
  return text.size();
}

size_t CInternetFile::receiveBody(char* bytes, size_t size, size_t count, void* self) noexcept {
  try {
    static_cast<CInternetFile*>(self)->received_.append(bytes, size * count);
    return size * count;
  } catch (const std::exception&) {
    return 0;  // fails the transfer
  }
}

void CInternetFile::open() {
  connection_->start(transfer_);
  awaitBytes(1);
}

size_t CInternetFile::read(std::span<char> buffer) {
  if (received_.size() - position_ < buffer.size()) awaitBytes(buffer.size());
  const size_t length = received_.copy(buffer.data(), buffer.size(), position_);
  position_ += length;
  return length;
}

void CInternetFile::awaitBytes(size_t count) {
  received_.erase(0, std::exchange(position_, 0));
  while (!ended_ && received_.size() < count) {
    const std::optional<CURLcode> outcome = connection_->advance();
    if (!outcome) continue;
    ended_ = true;
    if (*outcome != CURLE_OK) throwInternetException(*outcome);
    // Libcurl takes an answer that is cut off within its headers for one with an empty body.
    if (!headersComplete_) throwInternetException(CURLE_PARTIAL_FILE);
  }
}

CHttpFile::CHttpFile(const std::shared_ptr<CHttpConnection>& connection, HttpVerb verb,
                     const HttpUrl& url)
    : CInternetFile(connection), verb_(verb), object_(url.object) {
  connection->configure(transfer(), url);
  addRequestHeaders({{"Expect", ""}});  // a server that ignores it would hold up the body
  if (connection->flags().reload) {
    addRequestHeaders({{"Pragma", "no-cache"}, {"Cache-Control", "no-cache"}});
  }
}

std::unique_ptr<CHttpFile> openRequest(const std::shared_ptr<CHttpConnection>& connection,
                                       HttpVerb verb, const HttpUrl& url) {
  return std::make_unique<CHttpFile>(connection, verb, url);
}

void CHttpFile::addRequestHeaders(std::initializer_list<HttpHeader> headers) {
  for (const auto& [name, value] : headers) {
    requireOneLine(value, concat(name, " header"));
    curl_slist* list =
        created(curl_slist_append(headers_.get(), concat(name, ": ", value).c_str()));
    if (!headers_) headers_.reset(list);
  }
}

void CHttpFile::send(std::string body) {
  body_ = std::move(body);
  CurlEasy& request = transfer();
  request.set(CURLOPT_HTTPHEADER, headers_.get());
  if (verb_ != HttpVerb::kGet) {
    const bool isPut = verb_ == HttpVerb::kPut;
    request.set(isPut ? CURLOPT_UPLOAD : CURLOPT_POST, 1L);
    request.set(isPut ? CURLOPT_INFILESIZE_LARGE : CURLOPT_POSTFIELDSIZE_LARGE,
                curl_off_t(body_.size()));
    request.set(CURLOPT_READFUNCTION, supplyBody);
    request.set(CURLOPT_READDATA, this);
    request.set(CURLOPT_SEEKFUNCTION, rewindBody);
    request.set(CURLOPT_SEEKDATA, this);
  }
  open();
}

size_t CHttpFile::supplyBody(char* buffer, size_t size, size_t count, void* self) noexcept {
  CHttpFile& request = *static_cast<CHttpFile*>(self);
  const size_t length = request.body_.copy(buffer, size * count, request.bodySent_);
  request.bodySent_ += length;
  return length;
}

// The body is sent again after a redirect, or when a kept socket turns out to be closed.
int CHttpFile::rewindBody(void* self, curl_off_t offset, int origin) noexcept {
  if (offset != 0 || origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
  static_cast<CHttpFile*>(self)->bodySent_ = 0;
  return CURL_SEEKFUNC_OK;
}

int CHttpFile::queryStatusCode() {
  long status = 0;
  curl_easy_getinfo(transfer().get(), CURLINFO_RESPONSE_CODE, &status);
  return int(status);
}

std::string CHttpFile::describeStatus() {
  return concat("error ", std::to_string(queryStatusCode()), " for URI=", object_);
}

}  // namespace orlax
