// Failures travel as a thrown `mystring` (the readers, the model) or as a std::exception.
#pragma once

#include <string>
#include <string_view>

namespace orlax {

// Throws `text` as a mystring, cut to what one can hold.
[[noreturn]] void throwText(std::string_view text);

// The message of the exception being handled. Only for use inside a catch block.
std::string currentErrorText();

}  // namespace orlax
