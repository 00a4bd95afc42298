#include "webclient/lua_client.h"

#include "luaglue/table_fields.h"

namespace orlax {
namespace {

struct FlagName {
  std::string_view option, listed;
  bool ConnectFlags::*flag;
  bool setBy;  // the value of the option that sets the flag
};

constexpr FlagName kFlags[] = {
    {"cache", "DONT_CACHE ", &ConnectFlags::dontCache, false},
    {"reload", "RELOAD ", &ConnectFlags::reload, true},
    {"secure", "SECURE ", &ConnectFlags::secure, true},
    {"redirect", "NO_AUTO_REDIRECT ", &ConnectFlags::noAutoRedirect, false},
};

std::string listFlags(const ConnectFlags& flags) {
  std::string list;
  for (const FlagName& name : kFlags) {
    if (flags.*name.flag) list += name.listed;
  }
  return list;
}

CInternetSession sessionFromOptions(LuaCall& call) {
  if (call.type(1) != LUA_TTABLE) return {std::nullopt, "", ""};
  return {getStringField(call, 1, "userAgent"), getStringField(call, 1, "proxy"),
          getStringField(call, 1, "proxyBypass")};
}

}  // namespace

LuaClient& checkClient(LuaCall& call) {
  LuaClient* client = call.owner<LuaClient>(1, kClientMetatable).get();
  if (!client) raiseLuaError("http Client expected");
  return *client;
}

int newClient(LuaCall& call) {
  auto client = std::make_unique<LuaClient>();
  client->web.openSession(sessionFromOptions(call));
  call.pushObject(std::move(client), kClientMetatable);
  return 1;
}

int newParserClient(LuaCall& call) {
  call.pushObject(std::make_unique<LuaClient>(), kClientMetatable);
  return 1;
}

int clientClose(LuaCall& call) {
  call.owner<LuaClient>(1, kClientMetatable).reset();
  return 0;
}

int clientFlag(LuaCall& call) {
  if (call.isAbsent(2)) return call.results(listFlags(checkClient(call).web.connectFlags()));
  const std::string_view option = call.string(2);
  ConnectFlags& flags = checkClient(call).web.connectFlags();
  const bool value = call.boolean(3);
  for (const FlagName& name : kFlags) {
    if (name.option != option) continue;
    flags.*name.flag = value == name.setBy;
    return 0;
  }
  raiseLuaError("unknown flag ", option);
}

int clientUser(LuaCall& call) {
  Credentials credentials{std::string(call.string(2)), std::string(call.string(3))};
  checkClient(call).web.setCredentials(std::move(credentials));
  return 0;
}

int clientExpandNS(LuaCall& call) {
  checkClient(call).xml.expandNS = call.boolean(2);
  return 0;
}

int clientBase(LuaCall& call) {
  const std::string_view base = call.string(2);
  checkClient(call).xml.base = base;
  return 0;
}

}  // namespace orlax
