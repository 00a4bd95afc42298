// A stored graph or rule set as a document. Both hold the store lock shared.
#pragma once

#include <optional>
#include <string_view>

#include "frontends/web/reply.h"

namespace orlax {

void graphExport(const WebRequest& request, std::string_view uri,
                 std::optional<std::string_view> format, Reply& reply);

void ruleExport(std::string_view uri, Reply& reply);

}  // namespace orlax
