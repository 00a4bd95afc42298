#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace orlax {

DynamicLibrary::DynamicLibrary(const std::string& path) : handle_(nullptr, dlclose) {
  // To the loader an empty path means the program itself.
  if (path.empty()) throw std::runtime_error("no library named");
  handle_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!handle_) throw std::runtime_error(dlerror());
}

void* DynamicLibrary::findSymbol(const char* name) const { return dlsym(handle_.get(), name); }

}  // namespace orlax
