#pragma once

#include <string>

#include "store/support/out_stream.h"

namespace orlax {

// Writes a line for the file, or for each file below the directory: "BOM " if it starts with a byte
// order mark, "OK" if it is valid UTF-8, a tab and its path. What cannot be opened is passed over.
void checkUTF8(const std::string& path, COutStream& report);

}  // namespace orlax
