// New content for a file, which takes the place of the old content whole or not at all.
//
// - Until commit, the file is as it was: the new content goes to a file of its own in the same
//   directory, which commit makes durable and then renames over the old one in one step.
// - A replacement that is not committed leaves nothing behind.
// - The new file keeps the old one's permissions; a symbolic link stays, and its target is
// replaced.
// - What is no regular file, such as a device or a pipe, has no content to keep: it is written in
//   place.
#pragma once

#include <fstream>
#include <string>

#include "platform/file.h"

namespace orlax {

class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // Has failed already when the new file could not be made.
  std::ostream& stream() { return stream_; }

  FileResult commit();

 private:
  std::string target_;
  std::string beside_;   // the new file; empty when the target is written in place
  int descriptor_ = -1;  // of the new file, to make it durable
  std::ofstream stream_;
};

}  // namespace orlax
