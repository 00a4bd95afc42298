#pragma once

#include <memory>
#include <string>

namespace orlax {

// A shared library, loaded for as long as this object lives.
class DynamicLibrary {
 public:
  // Throws std::runtime_error with the loader's reason.
  explicit DynamicLibrary(const std::string& path);

  // The exported function of that name, or null.
  template <class Function>
  Function* find(const char* name) const {
    return reinterpret_cast<Function*>(findSymbol(name));
  }

 private:
  void* findSymbol(const char* name) const;

  std::unique_ptr<void, int (*)(void*)> handle_;
};

}  // namespace orlax
