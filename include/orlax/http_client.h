/* The HTTP client that Drovel.so exports.
 *
 * - Only http and https are fetched, redirects included. Certificates and host names are verified.
 * - A client is used by one thread at a time. Different clients may be used at the same time; they
 *   share nothing but the process's cookies.
 * - No exception leaves these functions.
 */
#ifndef ORLAX_HTTP_CLIENT_H
#define ORLAX_HTTP_CLIENT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CWebClient CWebClient;

/* Belongs to the caller, and need only last for the call that it is passed to. */
typedef struct CHttpRequest {
  const char* url;
  uint32_t reserved[3]; /* set to 0 */
} CHttpRequest;

/* Receives `length` bytes. They belong to the client, are valid only during the call, and are not
 * NUL-terminated. The callback must return: it must not throw or longjmp, nor use or free the
 * client. */
typedef void (*HttpChunkCallback)(const char* data, int length, void* user);

/* A new client, which the caller owns and gives to httpClient_free; NULL when none can be made.
 * The texts are copied.
 *
 * cache        there is no cache; the setting is accepted and changes nothing
 * proxy        "host:port" or a proxy URL; NULL or "" for the proxy of the environment, if any
 * userAgent    NULL for "Mozilla/4.0"
 * proxyBypass  the hosts that are reached without the proxy; NULL or "" for none
 */
CWebClient* httpClient_new(int cache, const char* proxy, const char* userAgent,
                           const char* proxyBypass);

/* GETs request->url and returns the HTTP status. What the callback has received depends on it:
 *
 * 200      the whole body, in order, in chunks of at most 1024 bytes
 * 0        the transfer failed: one call with the reason (at most 63 characters). When the body was
 *          cut off, the chunks that had arrived come before it.
 * another  one call with "error STATUS for URI=PATH" (at most 1023 characters)
 *
 * So the bytes are the document only if the result is 200: collect them and look at the status
 * before relying on them. Returns 0 and calls nothing when client, request or callback is NULL.
 */
int httpClient_get(CWebClient* client, const CHttpRequest* request, HttpChunkCallback callback,
                   void* user);

/* Closes the client's connection and frees it. NULL is ignored. */
void httpClient_free(CWebClient* client);

#ifdef __cplusplus
}
#endif

#endif
