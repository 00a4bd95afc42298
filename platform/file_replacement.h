// New content for a file, which takes the place of the old content whole or not at all.
//
// - The kernel follows the links of the path, as for any file that is opened for writing, with its
//   protections against links planted in shared directories; a file that the process may not
//   write is refused, and so is a file or a device that a store holds locked.
// - Until commit, the file is as it was. The new content goes to a file without a name in the same
//   directory, which no other process can open and which is gone if this one ends; on a file
//   system that has no such files, to one with a name of its own, which for a file that exists
//   already only this user may open. Commit makes it durable, gives it the old file's owner and
//   group (as far as the process may) and permission bits, and renames it over the old file in
//   one step. That parts the name from the file's other hard links, which keep the old content; a
//   symbolic link stays, and leads to the new file.
// - A new file is made by that rename, with the permissions that the umask leaves. Only a link
//   that leads to no file yet has the kernel make an empty file at its end at once.
// - Where the content cannot be renamed over the old file (in a directory that the process may not
//   write, another's file in a sticky directory, a mounted file, a path that leads through /proc,
//   as /dev/stdout does, or without /proc a link), it is gathered all the same, and commit writes
//   the whole of it over the old content through the descriptor that opened the file. Where the
//   file system can reserve the space first, a full disk is found before the old content is
//   touched; a crash, a kill or a failing disk can still leave the file cut short.
// - What is no regular file, such as a device or a pipe, has no content to keep: it is written as
//   the content comes.
// - A replacement that is not committed leaves the file and its directory as they were.
#pragma once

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
  std::ostream& stream();

  FileResult commit();

 private:
  class Content;  // where the new content goes, and how it takes the old one's place

  std::unique_ptr<Content> content_;
};

}  // namespace orlax
