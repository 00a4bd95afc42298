#include "webclient/lua_parsing.h"

#include <fstream>

#include "luaglue/lua_stack.h"
#include "store/support/text.h"

namespace orlax {
namespace {

ParseFailure attempt(XmlReader& xml, int lineOffset, char separator, auto feed) {
  try {
    feed();
    return std::nullopt;
  } catch (const LuaError&) {
    throw;
  } catch (const CInternetException&) {
    throw;
  } catch (...) {
    return xml.describeFailure(lineOffset, separator);
  }
}

}  // namespace

ParseFailure parseBuffer(XmlReader& xml, std::string_view text) {
  return attempt(xml, 0, ' ', [&] { xml.parse(text, /*isFinal=*/true); });
}

ParseFailure parseAnswer(XmlReader& xml, CInternetFile& answer) {
  return attempt(xml, 0, ' ', [&] {
    answer.forEachChunk([&](std::string_view chunk) { xml.parse(chunk, /*isFinal=*/false); });
    xml.parse({}, /*isFinal=*/true);
  });
}

ParseFailure parseFile(XmlReader& xml, const std::string& path, char separator) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return concat("unable to open '", path, "'");
  return attempt(xml, 1, separator, [&] { xml.parse(file); });
}

}  // namespace orlax
