// New content for a file, which takes the place of the old content whole or not at all.
//
// - Until commit, the file is as it was. The new content goes to a file of its own in the same
//   directory, which commit makes durable and then renames over the old one in one step. That
//   parts the name from the file's other hard links, which keep the old content.
// - Where no file can be made beside it (in a directory that the process may not write) or the
//   path leads through /proc (as /dev/stdout does), the content is gathered in memory; where the
//   new file cannot be renamed over the old one (in a sticky directory, or onto a mounted file),
//   it is read back. Then commit writes it over the old content, and only a crash or a failing
//   disk can leave that cut short.
// - What is no regular file, such as a device or a pipe, has no content to keep: it is written in
//   place as the content comes.
// - A file or a device that a store holds locked is never written.
// - A replacement that is not committed leaves nothing behind.
// - The new file keeps the old one's permission bits, and for root its owner; a symbolic link
//   stays, and the file at its end is replaced.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "platform/file.h"

namespace orlax {

class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // Has failed already when the file may not be written.
  std::ostream& stream() {
    if (way_ == Way::kGathered) return gathered_;
    return file_;
  }

  FileResult commit();

 private:
  enum class Way { kBeside, kGathered, kInPlace };

  void gather();
  FileResult overwrite(std::istream& content);

  std::string target_;  // the file that is replaced
  Way way_ = Way::kInPlace;
  std::string beside_;   // the new file, while it is not renamed
  int descriptor_ = -1;  // of the new file, to make it durable
  std::ofstream file_;
  std::stringstream gathered_;
};

}  // namespace orlax
