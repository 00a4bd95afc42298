/*
 * Keeps one process-wide registry of extension functions, filled from dynamic libraries and
 * searched by name. Loading checks both required exports before it touches the registry, so a
 * library that lacks one adds nothing. The registry then owns the library, because its function
 * pointers lead into that library's code.
 */
#include "query/function_libraries.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/dynamic_library.h"
#include "store/support/text.h"

namespace orlax {
namespace {

struct Registry {
  std::vector<DynamicLibrary> libraries;
  std::map<std::string, sparqlFunctionDescr_t, std::less<>> functions;
};

// Its destruction unloads the libraries.
Registry& registry() {
  static Registry instance;
  return instance;
}

DynamicLibrary openLibrary(const std::string& path) {
  try {
    return DynamicLibrary(path);
  } catch (const std::runtime_error&) {
    throw std::runtime_error(concat("couldn't load sparqlFunction '", path, "'"));
  }
}

template <class Function>
Function* requireExport(const DynamicLibrary& library, const char* name, std::string_view path) {
  auto* function = library.find<Function>(name);
  if (!function)
    throw std::runtime_error(concat("no '", name, "' for sparqlFunction '", path, "'"));
  return function;
}

}  // namespace

void loadFunctionLibrary(const std::string& path) {
  DynamicLibrary library = openLibrary(path);
  auto* describe = requireExport<decltype(FuncDescr)>(library, "FuncDescr", path);
  auto* freeValue = requireExport<decltype(FreeValue)>(library, "FreeValue", path);
  // Stored before its functions are listed, so that the entries made so far still point to loaded
  // code if a later step throws.
  registry().libraries.push_back(std::move(library));

  for (int index = 0;; ++index) {
    int argumentCount = 0;
    const char* name = nullptr;
    sparqlFunction_t entry = describe(index, &argumentCount, &name);
    // The list ends at the first index without an entry or a name: functions at 0 and 1 and null
    // at 2 register two.
    if (!entry || !name || !*name) return;
    registry().functions[name] = {name, argumentCount, entry, freeValue};
  }
}

const sparqlFunctionDescr_t* findSparqlFunction(std::string_view iri) {
  auto found = registry().functions.find(iri);
  return found == registry().functions.end() ? nullptr : &found->second;
}

}  // namespace orlax
