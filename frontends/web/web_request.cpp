/*
 * Wraps the server's request record and reaches httpd through `host`, a table of functions that
 * all requests share and that must be set before use. The view getters point into the record's own
 * text and copy nothing. Bodies are read and replies written in blocks of the same size, and
 * sendErrorReply builds on the same setters and send.
 */
#include "frontends/web/web_request.h"

#include <httpd.h>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace orlax {
namespace {

constexpr size_t kMaxErrorLength = 1023;
constexpr size_t kBlockSize = 65536;

HostFunctions host;

// A string_view must not be made from a null pointer, and absent fields of the record are null.
std::string_view textOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void setHostFunctions(const HostFunctions& functions) { host = functions; }

bool WebRequest::isGet() const { return record_->method_number == M_GET; }
bool WebRequest::isPost() const { return record_->method_number == M_POST; }

std::string_view WebRequest::method() const { return textOrEmpty(record_->method); }
std::string_view WebRequest::path() const { return textOrEmpty(record_->uri); }
std::string_view WebRequest::pathAsSent() const {
  std::string_view target = textOrEmpty(record_->unparsed_uri);
  // Without "?" or "#" the search gives npos, and substr then keeps the whole target.
  target = target.substr(0, target.find_first_of("?#"));
  // The absolute form, which a client sends to a proxy, also names the host.
  if (const size_t scheme = target.find("://"); !target.starts_with('/') && scheme != target.npos) {
    target.remove_prefix(std::min(target.find('/', scheme + 3), target.size()));
  }
  return target;
}

std::string_view WebRequest::queryString() const { return textOrEmpty(record_->args); }

// Where file names have one spelling, httpd keeps this field canonical and checks access against
// it. Its canonical_filename is not kept up: an Alias leaves it null.
std::string_view WebRequest::fileName() const { return textOrEmpty(record_->filename); }

std::string_view WebRequest::documentRoot() const {
  return textOrEmpty(host.ap_document_root(record_));
}

const char* WebRequest::hostName() const { return record_->hostname; }
const char* WebRequest::user() const { return record_->user; }
const char* WebRequest::authenticationType() const { return record_->ap_auth_type; }

std::optional<std::string_view> WebRequest::header(const char* name) const {
  const char* value = host.apr_table_get(record_->headers_in, name);
  if (!value) return std::nullopt;
  return value;
}

std::vector<std::pair<std::string_view, std::string_view>> WebRequest::headers() const {
  using Headers = decltype(headers());
  // No exception may pass through the frames of httpd.
  const auto add = [](void* list, const char* name, const char* value) {
    try {
      if (name && value) static_cast<Headers*>(list)->emplace_back(name, value);
      return 1;
    } catch (const std::bad_alloc&) {
      // Zero stops the iteration and makes apr_table_do return zero, which is turned back into an
      // exception below, once httpd's frames are left.
      return 0;
    }
  };
  Headers list;
  // The closing null pointer is an empty list of names, which makes httpd visit all headers.
  if (!host.apr_table_do(add, &list, record_->headers_in, nullptr)) throw std::bad_alloc();
  return list;
}

std::string WebRequest::readRequestBody() {
  // Asks httpd to undo chunked transfer coding, so the loop below sees only the content.
  if (host.ap_setup_client_block(record_, REQUEST_CHUNKED_DECHUNK) != OK) {
    throw std::runtime_error("the request body is refused by the server");
  }
  std::string body;
  char block[kBlockSize];
  // Zero ends the body and a negative count is an error. Throwing on the latter keeps a partial
  // body from being taken for a whole one.
  while (const long count = host.ap_get_client_block(record_, block, sizeof block)) {
    if (count < 0) throw std::runtime_error("the request body was cut off");
    body.append(block, count);
  }
  return body;
}

void WebRequest::setStatus(int status) { record_->status = status; }
void WebRequest::setContentType(const char* type) { host.ap_set_content_type(record_, type); }

void WebRequest::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::string_view block = bytes.substr(0, kBlockSize);
    // The block limit also keeps the size within int: 150000 bytes go out as 65536, 65536 and
    // 18928. A failed write ends the sending quietly, since the client can no longer be told.
    if (host.ap_rwrite(block.data(), int(block.size()), record_) < 0) return;
    bytes.remove_prefix(block.size());
  }
}

void sendErrorReply(WebRequest& request, std::string_view message, int status,
                    std::string_view sentBefore) {
  // Status and type come before the first send, after which they would have no effect.
  request.setStatus(status);
  request.setContentType("text/plain");
  request.send(sentBefore);
  request.send("OrlaxDB error\n");
  // Only the message is cut, to 1023 bytes; `sentBefore` goes out in full.
  request.send(message.substr(0, kMaxErrorLength));
}

}  // namespace orlax
