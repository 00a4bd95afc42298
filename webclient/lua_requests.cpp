#include "webclient/lua_requests.h"

#include "luaglue/table_fields.h"
#include "webclient/lua_client.h"
#include "webclient/lua_parsing.h"
#include "webclient/lua_rdf_parser.h"
#include "webclient/url_encode.h"

namespace orlax {
namespace {

constexpr int kUrlIndex = 2;
constexpr int kBodyIndex = 3;

constexpr int kTransferFailed = 0;
constexpr int kXmlFailed = -1;

int firstCallbackIndex(HttpVerb verb) { return verb == HttpVerb::kGet ? 3 : 4; }

std::string formBody(LuaCall& call) {
  std::string body;
  call.forEach(kBodyIndex, [&](int key, int value) {
    if (!call.isText(key) || !call.isText(value)) {
      call.argumentError(kBodyIndex, "form keys and values must be strings or numbers");
    }
    if (!body.empty()) body += '&';
    body += concat(formEncode(call.text(key)), "=", formEncode(call.text(value)));
  });
  return body;
}

void readBody(LuaCall& call, WebRequest& request) {
  if (request.verb == HttpVerb::kPut) {
    request.contentType = call.string(kBodyIndex);
    request.body = call.string(kBodyIndex + 1);
  } else if (call.type(kBodyIndex) == LUA_TSTRING) {
    request.contentType = "text/plain";
    request.body = call.text(kBodyIndex);
  } else if (call.type(kBodyIndex) == LUA_TTABLE) {
    request.contentType = "application/x-www-form-urlencoded";
    request.body = formBody(call);
  }
}

WebRequest readRequest(LuaCall& call, HttpVerb verb) {
  if (!checkClient(call).web.hasSession()) raiseLuaError("a parser cannot make requests");
  WebRequest request;
  request.verb = verb;
  if (verb != HttpVerb::kGet) readBody(call, request);
  if (call.type(kUrlIndex) == LUA_TSTRING) {
    request.url = call.text(kUrlIndex);
  } else if (call.type(kUrlIndex) == LUA_TTABLE) {
    request.url = checkStringField(call, kUrlIndex, "url");
    request.referer = getStringField(call, kUrlIndex, "referer");
    request.acceptTypes = getStringField(call, kUrlIndex, "types");
  } else {
    raiseLuaError("first parameter must be the url(string) or a table of OpenRequest parameters");
  }
  return request;
}

// `readAnswer(CHttpFile&)` gets an answer with status 200, and returns the results.
int exchange(LuaCall& call, WebRequest request, auto readAnswer) {
  try {
    const std::unique_ptr<CHttpFile> answer = checkClient(call).web.send(std::move(request));
    const int status = answer->queryStatusCode();
    return status == kHttpOk ? readAnswer(*answer) : call.results(status, answer->describeStatus());
  } catch (const CInternetException& failure) {
    return call.results(kTransferFailed, failure.getErrorMessage());
  }
}

int doRequest(LuaCall& call, HttpVerb verb) {
  const int function = firstCallbackIndex(verb);
  const bool inChunks = verb != HttpVerb::kPut && call.top() >= function;
  WebRequest request = readRequest(call, verb);
  if (inChunks) call.checkType(function, LUA_TFUNCTION);

  return exchange(call, std::move(request), [&](CHttpFile& answer) {
    if (inChunks) {
      answer.forEachChunk([&](std::string_view chunk) {
        call.pushCopy(function);
        call.call(call.results(chunk), 0);
      });
      return call.results(kHttpOk);
    }
    std::string body;
    answer.forEachChunk([&](std::string_view chunk) { body += chunk; });
    return call.results(kHttpOk, body);
  });
}

int doXmlRequest(LuaCall& call, HttpVerb verb) {
  WebRequest request = readRequest(call, verb);
  CLuaXmlParser parser(call, firstCallbackIndex(verb), checkClient(call).xml);
  return exchange(call, std::move(request), [&](CHttpFile& answer) {
    const ParseFailure failure = parseAnswer(parser.xml(), answer);
    return failure ? call.results(kXmlFailed, *failure) : call.results(kHttpOk);
  });
}

int doTriplesRequest(LuaCall& call, HttpVerb verb) {
  WebRequest request = readRequest(call, verb);
  request.referer.clear();
  request.acceptTypes.clear();
  LuaRDFparser parser(call, firstCallbackIndex(verb), request.url);
  return exchange(call, std::move(request), [&](CHttpFile& answer) {
    const ParseFailure failure = parseAnswer(parser.xml(), answer);
    return failure ? call.results(kTransferFailed, *failure) : call.results(kHttpOk, nullptr);
  });
}

}  // namespace

int clientGet(LuaCall& call) { return doRequest(call, HttpVerb::kGet); }
int clientPost(LuaCall& call) { return doRequest(call, HttpVerb::kPost); }
int clientPut(LuaCall& call) { return doRequest(call, HttpVerb::kPut); }
int clientGetXml(LuaCall& call) { return doXmlRequest(call, HttpVerb::kGet); }
int clientPostXml(LuaCall& call) { return doXmlRequest(call, HttpVerb::kPost); }
int clientGetTriples(LuaCall& call) { return doTriplesRequest(call, HttpVerb::kGet); }
int clientPostTriples(LuaCall& call) { return doTriplesRequest(call, HttpVerb::kPost); }

}  // namespace orlax
