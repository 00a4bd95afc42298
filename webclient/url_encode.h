#pragma once

#include <string>
#include <string_view>

namespace orlax {

// Percent-encodes every byte but ASCII letters, digits and ! $ ' ( ) * + , - . _
std::string urlEncode(std::string_view text);

// For a key or a value of a form, where "+" would be read as a blank and so is encoded too.
std::string formEncode(std::string_view text);

}  // namespace orlax
