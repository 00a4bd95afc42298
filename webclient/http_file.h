// One request and its answer, which is read like a file.
//
// - The body arrives as it is read, so memory does not grow with it.
// - The reader's code never runs inside libcurl.
// - A request keeps its connection alive: it does not depend on the client that opened it.
// - Failures are thrown as CInternetException.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "webclient/http_connection.h"

namespace orlax {

class CInternetFile {
 public:
  CInternetFile(const CInternetFile&) = delete;
  CInternetFile& operator=(const CInternetFile&) = delete;

  // Fills the buffer unless the body has ended, and throws if that was too early.
  size_t read(std::span<char> buffer);

  // Gives the rest of the body to `consume(std::string_view)`, in chunks that are not empty.
  void forEachChunk(auto consume) {
    char chunk[kChunkSize];
    while (const size_t length = read(chunk)) consume(std::string_view(chunk, length));
  }

 protected:
  explicit CInternetFile(std::shared_ptr<CInternetConnection> connection);
  ~CInternetFile() { close(); }

  CurlEasy& transfer() { return transfer_; }

  // Returns when the body begins.
  void open();
  void close() { connection_->stop(transfer_); }

 private:
  static constexpr size_t kChunkSize = 1024;

  static size_t receiveHeader(char* line, size_t size, size_t count, void* self) noexcept;
  static size_t receiveBody(char* bytes, size_t size, size_t count, void* self) noexcept;
  void awaitBytes(size_t count);

  std::shared_ptr<CInternetConnection> connection_;
  CurlEasy transfer_;
  std::string received_;
  size_t position_ = 0;  // in received_, of the first byte not yet read
  bool headersComplete_ = false;
  bool ended_ = false;
};

enum class HttpVerb { kPost, kGet, kPut };

struct HttpHeader {
  std::string_view name, value;
};

class CHttpFile : public CInternetFile {
 public:
  CHttpFile(const std::shared_ptr<CHttpConnection>& connection, HttpVerb verb, const HttpUrl& url);
  ~CHttpFile() { close(); }

  // An empty value sends no such header, not even libcurl's default.
  void addRequestHeaders(std::initializer_list<HttpHeader> headers);

  // Returns when the final answer's headers are there. GET has no body.
  void send(std::string body);

  int queryStatusCode();

  // "error 404 for URI=/path?query"
  std::string describeStatus();

 private:
  static size_t supplyBody(char* buffer, size_t size, size_t count, void* self) noexcept;
  static int rewindBody(void* self, curl_off_t offset, int origin) noexcept;

  HttpVerb verb_;
  std::string object_;
  CurlOwned<curl_slist> headers_;
  std::string body_;
  size_t bodySent_ = 0;
};

// The request is sent by CHttpFile::send.
std::unique_ptr<CHttpFile> openRequest(const std::shared_ptr<CHttpConnection>& connection,
                                       HttpVerb verb, const HttpUrl& url);

}  // namespace orlax
