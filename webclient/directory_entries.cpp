/*
 * Lists a directory through the error-code forms of std::filesystem, so that an unreadable one
 * gives an empty optional.
 */
#include "webclient/directory_entries.h"

#include <filesystem>

namespace orlax {

std::optional<std::vector<DirectoryEntry>> directoryEntries(const std::string& path) {
  std::vector<DirectoryEntry> entries;
  // Kept apart, so that a link leading nowhere does not count as a failure to read the directory.
  std::error_code failure, dangling;
  for (std::filesystem::directory_iterator at(path, failure), end; at != end;
       at.increment(failure)) {
    entries.push_back({at->path().filename(), at->is_directory(dangling),
                       at->is_regular_file(dangling), at->is_symlink(dangling)});
  }
  // An error also ends the loop, so a list cut short is dropped here.
  if (failure) return std::nullopt;
  return entries;
}

}  // namespace orlax
