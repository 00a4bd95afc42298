/*
 * Reads a file block by block; the size asked for first only reserves memory, so the read goes on
 * without it.
 */
#include "store/support/whole_file.h"

#include <fstream>

namespace orlax {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string text;
  std::error_code noSize;
  if (const auto size = std::filesystem::file_size(path, noSize); !noSize) text.reserve(size);
  char block[1 << 14];
  while (file.read(block, sizeof block), file.gcount() > 0) text.append(block, file.gcount());
  // A file that did not open never reaches its end, so it gives nothing too.
  if (!file.eof()) return std::nullopt;
  return text;
}

}  // namespace orlax
