// The Lua module: its functions and the client's methods.

#include "store/support/date_time.h"
#include "webclient/lua_client.h"
#include "webclient/lua_files.h"
#include "webclient/lua_rdf_parser.h"
#include "webclient/lua_requests.h"
#include "webclient/lua_urls.h"
#include "webclient/lua_xml_parser.h"

namespace orlax {
namespace {

// The choices are template arguments because a function registered with Lua takes nothing but the
// call.
template <bool ExpandNS, XmlSource Source>
int parseXml(LuaCall& call) {
  return parseXmlForLua(call, ExpandNS, Source);
}

int luaTime(LuaCall& call) {
  constexpr double kStartOfYear0 = -62167219200, kStartOfYear10000 = 253402300800;
  const double seconds = call.isAbsent(1) ? double(currentTime()) : call.number(1);
  // Tested before the conversion, since casting a double that does not fit an int64_t is
  // undefined. NaN fails both comparisons and so gives the invalid date as well. A fraction is cut
  // off towards zero: 1.9 becomes 1.
  const bool fits = seconds >= kStartOfYear0 && seconds < kStartOfYear10000;
  return call.results(formatDateTime(fits ? int64_t(seconds) : kInvalidDate));
}

// Gives Lua no results; uriBuild is registered with it, so the name can be called but returns
// nothing.
int doNothing(LuaCall& /*call*/) { return 0; }

// A closed client is refused before the other arguments are looked at.
template <int (*Method)(LuaCall&)>
int onOpenClient(LuaCall& call) {
  checkClient(call);
  return Method(call);
}

template <int (*Method)(LuaCall&)>
constexpr lua_CFunction kMethod = luaFunction<onOpenClient<Method>>;

// "__gc" and "close" go without the check for an open client, because the collector also reaches
// clients that were closed before. The null pair ends the list for luaL_register.
constexpr luaL_Reg kMethods[] = {
    {"__gc", luaFunction<clientClose>},
    {"close", luaFunction<clientClose>},
    {"flag", kMethod<clientFlag>},
    {"user", kMethod<clientUser>},
    {"GET", kMethod<clientGet>},
    {"GETXML", kMethod<clientGetXml>},
    {"GETtriples", kMethod<clientGetTriples>},
    {"POSTtriples", kMethod<clientPostTriples>},
    {"POST", kMethod<clientPost>},
    {"PUT", kMethod<clientPut>},
    {"POSTXML", kMethod<clientPostXml>},
    {"expandNS", kMethod<clientExpandNS>},
    {"base", kMethod<clientBase>},
    {nullptr, nullptr},
};

// The four parse functions are the combinations of two choices: "NS" expands namespaces, and
// "_txt" takes the XML itself where the others take a file.
constexpr luaL_Reg kFunctions[] = {
    {"new", luaFunction<newClient>},
    {"parser", luaFunction<newParserClient>},
    {"parse", luaFunction<parseXml<false, XmlSource::kFile>>},
    {"parseNS", luaFunction<parseXml<true, XmlSource::kFile>>},
    {"parse_txt", luaFunction<parseXml<false, XmlSource::kText>>},
    {"parseNS_txt", luaFunction<parseXml<true, XmlSource::kText>>},
    {"setCookie", luaFunction<luaSetCookie>},
    {"getCookie", luaFunction<luaGetCookie>},
    {"time", luaFunction<luaTime>},
    {"checkUTF8", luaFunction<luaCheckUTF8>},
    {"dirent", luaFunction<luaDirent>},
    {"encode", luaFunction<luaEncode>},
    {"urlParse", luaFunction<luaUrlParse>},
    {"urlJoin", luaFunction<luaUrlJoin>},
    {"uriBuild", luaFunction<doNothing>},
    {"readTriples", luaFunction<readTriples>},
    {nullptr, nullptr},
};

int openModule(LuaCall& call) {
  call.protect(0, [](lua_State* state) {
    luaL_newmetatable(state, kClientMetatable);
    lua_pushvalue(state, -1);
    // The metatable is its own "__index", so the methods registered into it next are found on
    // every client.
    lua_setfield(state, -2, "__index");
    luaL_register(state, nullptr, kMethods);
    // With a name, luaL_register makes or reuses a global table and leaves it on top of the stack.
    // That table is the one result returned, and the fields below are set on it.
    luaL_register(state, "Drovel", kFunctions);
    return 1;
  });
  call.setField("_COPYRIGHT", "Copyright (C) the Orlax authors");
  call.setField("_DESCRIPTION", "Drovel retrieving/parsing web files");
  call.setField("_VERSION", "1.21");
  return 1;
}

}  // namespace
}  // namespace orlax

// Lua's require finds this function by its name, "luaopen_" and the module, so it needs C linkage
// and must be renamed along with the module.
extern "C" int luaopen_Drovel(lua_State* state) {
  return orlax::callFromLua(state, orlax::openModule);
}
