#include "webclient/lua_files.h"

#include <iostream>

#include "webclient/directory_entries.h"
#include "webclient/utf8_check.h"

namespace orlax {
namespace {

// For the system a path ends at its first NUL, whatever is appended to it.
std::string pathArgument(LuaCall& call) { return call.string(1).data(); }

// Fills the array at the top of the stack.
class DirectoryLister {
 public:
  DirectoryLister(LuaCall& call, std::string_view options, std::string_view filter)
      : call_(call),
        recurse_(contains(options, "r")),
        split_(contains(options, "s")),
        directories_(contains(options, "d")),
        filter_(filter) {}

  void list(const std::string& path) {
    const std::string directory = path + "/";
    const auto entries = directoryEntries(directory);
    if (!entries) raiseLuaError("bad pattern (you could use wildcard characters * and ?)");
    for (const DirectoryEntry& entry : *entries) {
      if (recurse_ && entry.mayEnter()) list(directory + entry.name);
      if (entry.isDirectory != directories_) continue;
      if (!entry.isDirectory && !contains(entry.name, filter_)) continue;
      if (!entry.isDirectory && split_) {
        pushSplitPath(directory, entry.name);
      } else {
        call_.push(directory + entry.name);
      }
      call_.popIntoElement(++count_);
    }
  }

 private:
  void pushSplitPath(std::string_view directory, std::string_view name) {
    const size_t dot = name.rfind('.');
    call_.pushTable();
    call_.setField("volume", "");
    call_.setField("dir", directory);
    call_.setField("name", name.substr(0, dot));
    call_.setField("ext", dot == std::string_view::npos ? "" : name.substr(dot + 1));
  }

  LuaCall& call_;
  bool recurse_, split_, directories_;
  std::string_view filter_;
  int count_ = 0;
};

}  // namespace

int luaDirent(LuaCall& call) {
  const std::string path = pathArgument(call);
  DirectoryLister lister(call, call.text(2), call.text(3));
  call.pushTable();
  lister.list(path);
  return 1;
}

int luaCheckUTF8(LuaCall& call) {
  COutStream report;
  report.setStream(&std::cout);
  checkUTF8(pathArgument(call), report);
  return 0;
}

}  // namespace orlax
