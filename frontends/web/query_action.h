#pragma once

#include <optional>
#include <string_view>

#include "frontends/web/reply.h"

namespace orlax {

// Runs a query under the exclusive store lock. `format` counts for CONSTRUCT only. A faulty query
// is answered here, with its messages and its text; other failures are thrown.
void queryAction(const WebRequest& request, std::string_view query,
                 std::optional<std::string_view> format, Reply& reply);

}  // namespace orlax
