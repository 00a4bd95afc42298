#include "platform/host.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

namespace orlax {
namespace {

std::string directoryOf(const char* file) {
  std::error_code ignored;
  return std::filesystem::canonical(file, ignored).remove_filename();
}

std::string findLibraryDirectory() noexcept {
  Dl_info library{};
  if (!dladdr(reinterpret_cast<void*>(&findLibraryDirectory), &library)) return {};
  return directoryOf(library.dli_fname);
}

// Found at load time: the loader's path may be relative to a directory that the host later leaves.
const std::string kLibraryDirectory = findLibraryDirectory();

}  // namespace

std::string hostName() {
  char name[250] = {};
  return gethostname(name, sizeof name - 1) == 0 && name[0] ? name : "localhost";
}

std::string executableDirectory() { return directoryOf("/proc/self/exe"); }

std::string libraryDirectory() { return kLibraryDirectory; }

}  // namespace orlax
