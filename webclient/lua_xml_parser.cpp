#include "webclient/lua_xml_parser.h"

#include "formats/rdfxml/rdf_syntax.h"
#include "webclient/lua_parsing.h"

namespace orlax {
namespace {

int functionIndex(const LuaCall& call, int index) {
  return call.type(index) == LUA_TFUNCTION ? index : 0;
}

// At each end: the blanks, and then one double quote.
std::string_view trimmed(std::string_view text) {
  text = withoutLeadingBlanks(text);
  if (text.starts_with('"')) text.remove_prefix(1);
  text = text.substr(0, text.find_last_not_of(kXmlBlanks) + 1);
  if (text.ends_with('"')) text.remove_suffix(1);
  return text;
}

void checkCallback(const LuaCall& call, int index, std::string_view role) {
  if (call.isAbsent(index) || functionIndex(call, index)) return;
  raiseLuaError("arg ", std::to_string(index), " must be a ", role, " function or null");
}

}  // namespace

CLuaXmlParser::CLuaXmlParser(LuaCall& call, int startIndex, const XmlSettings& settings)
    : call_(call),
      startIndex_(functionIndex(call, startIndex)),
      dataIndex_(functionIndex(call, startIndex + 1)),
      endIndex_(functionIndex(call, startIndex + 2)),
      xml_(*this, settings.expandNS ? XmlReader::Names::kExpanded : XmlReader::Names::kAsWritten) {
  if (!settings.base.empty()) xml_.setBase(settings.base);
}

void CLuaXmlParser::startElement(std::string_view name, XmlAttributes attributes) {
  ++depth_;
  if (!startIndex_) return;
  call_.pushCopy(startIndex_);
  call_.push(name);
  call_.pushTable(0, int(attributes.size()));
  for (const XmlAttribute& attribute : attributes) call_.setField(attribute.name, attribute.value);
  call_.push(depth_);
  call_.call(3, 0);
}

void CLuaXmlParser::endElement(std::string_view name) {
  if (endIndex_) {
    call_.pushCopy(endIndex_);
    call_.call(call_.results(name, depth_), 0);
  }
  --depth_;
}

void CLuaXmlParser::characters(std::string_view text) {
  text = trimmed(text);
  if (!dataIndex_ || text.empty()) return;
  call_.pushCopy(dataIndex_);
  call_.call(call_.results(text, depth_), 0);
}

int parseXmlForLua(LuaCall& call, bool expandNS, XmlSource source) {
  const std::string_view input = call.string(1);
  checkCallback(call, 2, "startElement");
  checkCallback(call, 3, "DataHandler");
  checkCallback(call, 4, "endElement");
  CLuaXmlParser parser(call, 2, {expandNS, {}});
  const ParseFailure failure = source == XmlSource::kText
                                   ? parseBuffer(parser.xml(), input)
                                   : parseFile(parser.xml(), std::string(input), '\n');
  return failure ? call.results(false, *failure) : call.results(true);
}

}  // namespace orlax
