// One XML document, as calls of Lua functions: start(name, attributes, depth), data(text, depth)
// and end(name, depth). The document element has depth 1.
#pragma once

#include <string>
#include <string_view>

#include "formats/rdfxml/xml_reader.h"
#include "luaglue/lua_call.h"

namespace orlax {

struct XmlSettings {
  bool expandNS = true;
  std::string base;
};

class CLuaXmlParser : private XmlHandler {
 public:
  // The three functions are the call's arguments from `startIndex` on. An argument that is no
  // function is not called.
  CLuaXmlParser(LuaCall& call, int startIndex, const XmlSettings& settings);

  XmlReader& xml() { return xml_; }

 private:
  void startElement(std::string_view name, XmlAttributes attributes) override;
  void endElement(std::string_view name) override;
  void characters(std::string_view text) override;

  LuaCall& call_;
  int startIndex_, dataIndex_, endIndex_;  // 0 for none
  size_t depth_ = 0;
  XmlReader xml_;
};

enum class XmlSource { kText, kFile };

// The module's parse, parseNS, parse_txt and parseNS_txt.
int parseXmlForLua(LuaCall& call, bool expandNS, XmlSource source);

}  // namespace orlax
