#include "webclient/lua_rdf_parser.h"

#include "store/model/namespace_uris.h"
#include "store/support/numbers.h"
#include "webclient/lua_parsing.h"

namespace orlax {
namespace {

bool isXsd(std::string_view datatype, std::string_view localName) {
  return datatype.starts_with(kXsdNamespace) && datatype.substr(kXsdNamespace.size()) == localName;
}

// A Lua number holds integers well beyond 32 bits.
double integerValue(std::string_view text) {
  if (const std::optional<int32_t> small = leadingInteger(text)) return *small;
  return leadingDouble(text.substr(0, text.find_first_of(".eE")));
}

}  // namespace

LuaRDFparser::LuaRDFparser(LuaCall& call, int functionIndex, std::string_view baseUri)
    : CStringRDFparser(baseUri), call_(call), functionIndex_(functionIndex) {
  if (call.type(functionIndex) != LUA_TFUNCTION) raiseLuaError("no triples callback");
}

void LuaRDFparser::addTriple(const std::string& subject, const std::string& predicate,
                             const StringObject& object) {
  call_.pushCopy(functionIndex_);
  call_.push(subject);
  call_.push(predicate);
  call_.call(2 + pushObject(object), 0);
}

// Returns the number of values.
int LuaRDFparser::pushObject(const StringObject& object) {
  const auto& [text, datatype, language] = object;
  if (datatype.empty()) return call_.results(text);
  if (isXsd(datatype, "integer")) return call_.results(integerValue(text), datatype);
  if (isXsd(datatype, "double")) return call_.results(leadingDouble(text), datatype);
  if (!isXsd(datatype, "string")) return call_.results(text, datatype);
  return call_.results(text, datatype, language.empty() ? nullptr : language.c_str());
}

int readTriples(LuaCall& call) {
  const std::string fileName(call.string(1));
  LuaRDFparser parser(call, 3, call.string(2));
  const ParseFailure failure = parseFile(parser.xml(), fileName, '\t');
  if (failure) {
    call.pushGlobal("print");
    if (call.type(-1) != LUA_TFUNCTION) raiseLuaError("no print function");
    call.call(call.results(*failure), 0);
  }
  return call.results(!failure);
}

}  // namespace orlax
