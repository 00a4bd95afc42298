// The extension functions of the process, and the libraries that they live in.
//
// Libraries are loaded under the exclusive store lock and stay until this module is unloaded;
// closing the store does not forget them.
#pragma once

#include <string>
#include <string_view>

#include "orlax/functions.h"

namespace orlax {

struct sparqlFunctionDescr_t {
  std::string name;
  int argumentCount;
  sparqlFunction_t entry;
  decltype(&FreeValue) freeValue;
};

// Adds the functions of the library at `path`, which replace those of the same names. Throws
// std::runtime_error when it is no such library.
void loadFunctionLibrary(const std::string& path);

// The function that a query calls by this IRI, or null.
const sparqlFunctionDescr_t* findSparqlFunction(std::string_view iri);

}  // namespace orlax
