#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orlax {

// The file's bytes; nothing when it cannot be opened or read to its end, as with a directory.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace orlax
