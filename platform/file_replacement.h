// New content for a file, which takes the place of the old content whole or not at all.
//
// - The kernel follows the links of the path, as for any file that is opened for writing, with its
//   protections against links planted in shared directories; a file that the process may not
//   write is refused, and so is a file or a device that a store holds locked.
// - Until commit, the file is as it was. The new content goes to a file without a name in the same
//   directory, which no other process can open and which is gone if this one ends. Commit makes
//   it durable, gives it the old file's owner (where the process may) and permission bits, and
//   renames it over the old file in one step. That parts the name from the file's other hard
//   links, which keep the old content; a symbolic link stays, and leads to the new file.
// - Where no such file can be made or renamed over the old one (in a directory that the process
//   may not write, another's file in a sticky directory, a mounted file, or a path that leads
//   through /proc, as /dev/stdout does), the content is gathered all the same, and commit writes
//   the whole of it over the old content through the one descriptor that opened the file. Only a
//   crash or a failing disk can leave that cut short.
// - What is no regular file, such as a device or a pipe, has no content to keep: it is written as
//   the content comes.
// - A replacement that is not committed leaves the file and its directory as they were; a file
//   that did not exist is not made.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <ostream>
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
  std::ostream& stream() { return stream_; }

  FileResult commit();

 private:
  class DescriptorBuffer;

  // What rename answers where the content has to be written over the file instead.
  static constexpr FileResult kRenameRefused = -2;

  void findEntry();
  void gather();
  FileResult rename();
  FileResult overwrite();

  int target_ = -1;     // the file, opened for writing
  struct stat old_ {};  // what it was
  bool made_ = false;   // by this replacement, which removes it unless committed
  bool throughProc_ = false;
  std::string name_;    // of the file's entry in its directory
  int directory_ = -1;  // where that entry is; -1 where the content cannot be renamed over it
  int content_ = -1;    // the file without a name that gathers the content, if any
  std::unique_ptr<DescriptorBuffer> buffer_;
  std::ostream stream_;
};

}  // namespace orlax
