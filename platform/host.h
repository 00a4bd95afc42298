// The machine and the process that the library runs in.
#pragma once

#include <string>

namespace orlax {

// "localhost" when the machine has none.
std::string hostName();

// Absolute, with the final "/".
std::string executableDirectory();
std::string libraryDirectory();  // of the shared library that this code is linked into

}  // namespace orlax
