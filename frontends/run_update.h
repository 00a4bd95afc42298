#pragma once

#include <string_view>

#include "store/support/out_stream.h"

namespace orlax {

// Applies a SPARQL/Update request in a WriteTransaction of its own: all of it, or, returning false
// with the reason in `messages`, none of it. Throws StoreClosed and the engine's fatal errors.
bool runUpdate(std::string_view request, COutStream& messages, bool explain = false);

}  // namespace orlax
