#include "frontends/web/lua_handlers.h"

#include <stdexcept>
#include <vector>

#include "frontends/web/apache_table.h"
#include "frontends/web/request_state.h"
#include "frontends/web/web_open.h"
#include "store/support/text.h"
#include "store/support/whole_file.h"

namespace orlax {
namespace {

constexpr std::string_view kBlockStart = "<?lua";
constexpr std::string_view kBlockEnd = "?>";
constexpr std::string_view kPageError = "Error in script: ";

struct Page {
  struct Block {
    std::string_view textBefore, code;
  };
  std::vector<Block> blocks;
  std::string_view tail;
};

Page splitPage(std::string_view text) {
  Page page;
  for (size_t start = 0; (start = text.find(kBlockStart)) != text.npos;) {
    const size_t code = start + kBlockStart.size();
    const size_t end = text.find(kBlockEnd, code);
    if (end == text.npos) throw std::runtime_error(concat(kPageError, "a block is not closed"));
    page.blocks.push_back({text.substr(0, start), text.substr(code, end - code)});
    text.remove_prefix(end + kBlockEnd.size());
  }
  page.tail = text;
  return page;
}

// The requested file, with the store open for it. When that is empty, the request is answered.
std::string loadPageFile(WebRequest& request, const ModuleServerConfig& config) {
  std::optional<std::string> text = readWholeFile(request.fileName());
  if (!text) {
    sendErrorReply(request, concat("file not found: ", request.fileName()), kStatusNotFound);
    return {};
  }
  openStoreFromServerConfig(config);
  if (text->empty()) request.setContentType("text/html");
  return std::move(*text);
}

}  // namespace

void luaPageHandler(WebRequest& request, const ModuleServerConfig& config) {
  const std::string text = loadPageFile(request, config);
  if (text.empty()) return;
  const Page page = splitPage(text);
  request.setContentType("text/html; charset=utf-8");
  if (page.blocks.empty()) return request.send(text);

  std::string output;
  try {
    RequestState state;
    pushApacheTable(state.lua(), request);
    for (const Page::Block& block : page.blocks) {
      output += block.textBefore;
      output += state.run(block.code, "=script");
    }
  } catch (const LuaError& error) {
    return sendErrorReply(request, concat(kPageError, error.what()), kStatusBadRequest, output);
  }
  request.send(output += page.tail);
}

void luaScriptHandler(WebRequest& request, const ModuleServerConfig& config) {
  const std::string text = loadPageFile(request, config);
  if (text.empty()) return;
  RequestState state;
  pushApacheTable(state.lua(), request);
  request.send(state.run(text, concat("@", request.fileName()).c_str()));
}

}  // namespace orlax
