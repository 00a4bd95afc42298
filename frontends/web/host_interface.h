// What the Apache module and the main library hand each other.
//
// The main library is not linked against httpd, so that any other host can load it. It gets the
// server's functions from the module, which in turn gets the request handlers.
#pragma once

#include <cstddef>
#include <cstdint>

struct apr_table_t;
struct request_rec;

namespace orlax {

struct HostFunctions {
  int (*ap_rprintf)(request_rec*, const char* format, ...);
  int (*ap_rputs)(const char* text, request_rec*);
  int (*ap_rwrite)(const void* bytes, int length, request_rec*);
  // Unlike httpd's own, this one gives the request a copy of `type`.
  void (*ap_set_content_type)(request_rec*, const char* type);
  int (*ap_setup_client_block)(request_rec*, int policy);
  long (*ap_get_client_block)(request_rec*, char* buffer, size_t size);
  const char* (*apr_table_get)(const apr_table_t*, const char* key);
  int (*apr_table_do)(int (*visit)(void* data, const char* key, const char* value), void* data,
                      const apr_table_t*, ...);
  const char* (*ap_document_root)(request_rec*);
};

// The directives of one server. The texts belong to httpd; a size of 0 stands for the default.
struct ModuleServerConfig {
  const char* filename = "orlax.db";
  const char* initFile = nullptr;
  const char* defaultURI = nullptr;
  int32_t truncate = 0;
  int32_t poolSize = 0;
  int32_t initIndex = 0;
  int32_t quantum = 0;
  int32_t safe = 0;
  int32_t noBuffer = 0;
  int32_t writeThrough = 0;
};

// Answers the request, whatever goes wrong. Any number of threads may be inside at once.
using RequestHandler = void (*)(request_rec*, const ModuleServerConfig*) noexcept;

// Exported by the main library, and called before the first request. The handlers are valid for as
// long as the library is loaded.
extern "C" void SetApacheHandlers(HostFunctions host, RequestHandler* store,
                                  RequestHandler* luaPage, RequestHandler* luaScript);

}  // namespace orlax
