// The forms in which a graph is sent, and how a request chooses one.
#pragma once

#include <optional>
#include <string_view>

#include "frontends/web/web_request.h"

namespace orlax {

enum class GraphFormat { kRdfXml, kTurtle, kTriples };

// By the `format` parameter, whose letter case counts, or else by the Accept header.
GraphFormat chooseGraphFormat(const WebRequest& request, std::optional<std::string_view> format);

const char* contentTypeOf(GraphFormat format);

}  // namespace orlax
