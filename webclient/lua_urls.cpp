#include "webclient/lua_urls.h"

#include <utility>
#include <vector>

#include "store/support/uri.h"
#include "webclient/cookie_jar.h"
#include "webclient/url_encode.h"

namespace orlax {
namespace {

constexpr std::pair<std::string_view, std::optional<std::string> CParsedUri::*> kUriParts[] = {
    {"scheme", &CParsedUri::scheme},     {"authority", &CParsedUri::authority},
    {"path", &CParsedUri::path},         {"query", &CParsedUri::query},
    {"fragment", &CParsedUri::fragment},
};

std::string uriArgument(LuaCall& call, int index) {
  if (call.isText(index)) return std::string(call.text(index));
  if (call.type(index) != LUA_TTABLE) {
    raiseLuaError("arg", std::to_string(index), ": URI must be a splited table or a string");
  }
  CParsedUri uri;
  for (const auto& [key, part] : kUriParts) {
    call.pushField(index, key);
    if (call.isText(-1)) uri.*part = call.text(-1);
    call.pop();
  }
  return composeUriFromParts(uri);
}

using Cookies = std::vector<std::pair<std::string, std::string>>;

Cookies cookieArguments(LuaCall& call) {
  Cookies cookies;
  if (call.type(2) == LUA_TTABLE) {
    call.forEach(2, [&](int name, int value) {
      if (call.type(name) != LUA_TSTRING || call.type(value) != LUA_TSTRING) {
        raiseLuaError("invalid cookkie table");
      }
      cookies.emplace_back(call.text(name), call.text(value));
    });
  } else {
    call.checkType(2, LUA_TSTRING);
    cookies.emplace_back(call.text(2), call.string(3));
  }
  return cookies;
}

// Nothing for a URL that no request could go to, and which so has no cookies.
std::optional<HttpUrl> cookieUrl(std::string_view url) {
  try {
    return HttpUrl(url);
  } catch (const CInternetException&) {
    return std::nullopt;
  }
}

}  // namespace

int luaEncode(LuaCall& call) { return call.results(urlEncode(call.string(1))); }

int luaUrlParse(LuaCall& call) {
  const CParsedUri uri = uriParseRaw(call.string(1));
  call.pushTable();
  for (const auto& [key, part] : kUriParts) {
    if (uri.*part) call.setField(key, *(uri.*part));
  }
  return 1;
}

int luaUrlJoin(LuaCall& call) {
  const CParsedUri base = uriParse(uriArgument(call, 1));
  return call.results(uriResolveToString(uriArgument(call, 2), base));
}

int luaSetCookie(LuaCall& call) {
  const std::optional<HttpUrl> url = cookieUrl(call.string(1));
  for (const auto& [name, value] : cookieArguments(call)) {
    if (url) setCookie(*url, name, value);
  }
  return 0;
}

int luaGetCookie(LuaCall& call) {
  const std::optional<HttpUrl> url = cookieUrl(call.string(1));
  return call.results(url ? getCookie(*url) : "");
}

}  // namespace orlax
