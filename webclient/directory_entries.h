#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orlax {

struct DirectoryEntry {
  std::string name;
  // These two tell what a symbolic link leads to.
  bool isDirectory, isRegularFile;
  bool isLink;

  // A walk that enters no link cannot go round in a circle.
  bool mayEnter() const { return isDirectory && !isLink; }
};

// In the system's order, without "." and "..". Nothing when the directory cannot be read.
std::optional<std::vector<DirectoryEntry>> directoryEntries(const std::string& path);

}  // namespace orlax
