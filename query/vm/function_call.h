#pragma once

#include <span>

#include "query/function_libraries.h"
#include "query/vm/values.h"

namespace orlax {

// Calls an extension function. A result that is no boolean is a failed call.
Truth callSparqlFunction(const sparqlFunctionDescr_t& function,
                         std::span<const vmValue_t> arguments);

}  // namespace orlax
