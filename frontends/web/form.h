// A posted form, in either of HTML's two encodings.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "frontends/web/url_encoded.h"

namespace orlax {

struct Form {
  ParameterMap fields;  // of several parts with one name, the last stays
};

// The fields point into `body`, which may be changed. Nothing when the content type is no form's.
// Throws std::runtime_error for a multipart body that is malformed or whose boundary is not given.
// A multipart form may have only parts that `partNames` names, unless that is empty: the first
// part of another name ends the walk, and the error names it.
std::optional<Form> decodeForm(std::string_view contentType, std::span<char> body,
                               std::span<const std::string_view> partNames = {});

}  // namespace orlax
