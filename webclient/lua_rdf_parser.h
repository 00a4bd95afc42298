// One RDF/XML document, as calls of a Lua function:
//
//   f(subject, predicate, resource)
//   f(subject, predicate, value, datatype)            xsd:integer and xsd:double values are numbers
//   f(subject, predicate, text, xsd:string, language) the language may be nil
#pragma once

#include "luaglue/lua_call.h"
#include "webclient/string_rdf_parser.h"

namespace orlax {

class LuaRDFparser final : public CStringRDFparser {
 public:
  // Throws unless the call's argument at `functionIndex` is a function.
  LuaRDFparser(LuaCall& call, int functionIndex, std::string_view baseUri);

 private:
  void addTriple(const std::string& subject, const std::string& predicate,
                 const StringObject& object) override;
  int pushObject(const StringObject& object);

  LuaCall& call_;
  int functionIndex_;
};

// The module's readTriples(fileName, baseUri, f).
int readTriples(LuaCall& call);

}  // namespace orlax
