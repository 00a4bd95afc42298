#include "frontends/web/apache_table.h"

#include <algorithm>
#include <climits>

#include "frontends/web/form.h"
#include "luaglue/lua_call.h"

namespace orlax {
namespace {

// Keys of the registry.
constexpr std::string_view kRequestKey = "_apache";
constexpr std::string_view kFormKey = "_apache.datas";

WebRequest requestOf(LuaStack& lua) {
  const StackGuard guard(lua);
  lua.pushField(LUA_REGISTRYINDEX, kRequestKey);
  return WebRequest(static_cast<request_rec*>(lua_touserdata(lua.state(), -1)));
}

// Pops a value.
void popIntoRegistry(LuaStack& lua, std::string_view key) {
  lua.pushCopy(LUA_REGISTRYINDEX);
  lua_insert(lua.state(), -2);
  lua.popIntoField(key);
  lua.pop();
}

void pushParameters(LuaStack& lua, const ParameterMap& parameters) {
  lua.pushTable();
  for (const auto& [name, value] : parameters) lua.setField(name, value);
}

void pushPostedForm(LuaStack& lua) {
  WebRequest request = requestOf(lua);
  const auto contentType = request.header("Content-Type");
  if (!request.isPost() || !contentType) return lua.pushTable();
  std::string body = request.readRequestBody();
  pushParameters(lua, decodeForm(*contentType, body).value_or(Form{}).fields);
}

int root(LuaCall& call) {
  const std::string_view path = requestOf(call).documentRoot();
  return call.results(concat(path, path.ends_with('/') ? "" : "/"));
}

int authentication(LuaCall& call) {
  const WebRequest request = requestOf(call);
  return call.results(request.user(), request.authenticationType());
}

// The body can be read only once, so every call gives the table that the first one made.
int datas(LuaCall& call) {
  call.pushField(LUA_REGISTRYINDEX, kFormKey);
  if (call.type(-1) == LUA_TTABLE) return 1;
  pushPostedForm(call);
  call.pushCopy(-1);
  popIntoRegistry(call, kFormKey);
  return 1;
}

int headers(LuaCall& call) {
  const WebRequest request = requestOf(call);
  call.pushTable();
  for (const auto& [name, value] : request.headers()) {
    if (!value.empty()) call.setField(name, value);
  }
  return 1;
}

int args(LuaCall& call) {
  std::string text(requestOf(call).queryString());
  pushParameters(call, decodeUrlEncoded(text));
  return 1;
}

int setContent(LuaCall& call) {
  requestOf(call).setContentType(call.string(1).data());
  return 0;
}

int setStatus(LuaCall& call) {
  requestOf(call).setStatus(int(std::clamp<int64_t>(call.integer(1), INT_MIN, INT_MAX)));
  return 0;
}

}  // namespace

void pushApacheTable(LuaStack& lua, const WebRequest& request) {
  lua_pushlightuserdata(lua.state(), request.record());
  popIntoRegistry(lua, kRequestKey);

  lua.pushTable();
  lua.setField("host", request.hostName());
  lua.setField("filename", request.fileName());
  lua.setField("method", request.method());
  lua.setField("uri", request.path());
  lua.setField("root", &luaFunction<root>);
  lua.setField("authentication", &luaFunction<authentication>);
  lua.setField("datas", &luaFunction<datas>);
  lua.setField("headers", &luaFunction<headers>);
  lua.setField("args", &luaFunction<args>);
  lua.setField("setContent", &luaFunction<setContent>);
  lua.setField("setStatus", &luaFunction<setStatus>);
  lua.popIntoGlobal("apache");
}

}  // namespace orlax
