// New content for a file, which takes the place of the old content whole or not at all.
//
// - The file is opened for writing as `: >> path` opens it, though not to append: the kernel
//   follows the links and decides, with its protections for shared directories, whether this
//   process may write the file. A file that is not there yet is made, empty, at once. A file that
//   a store holds locked is refused, and so is a path whose walk after the open fails, short of
//   descriptors or memory, or through a change meanwhile.
// - Until commit, the file is as it was. The new content goes to a file without a name in the same
//   directory, which no other process can open and which is gone if this one ends; on a file
//   system that has no such files, to a hidden one that only this user may open. Commit makes it
//   durable and renames it over the file's entry in one step. That parts the name from the file's
//   other hard links, which keep the old content; a symbolic link stays, and leads to the new file.
// - The content gets a name only with the owner, group, permission bits and access list that the
//   file has at commit, or with permissions for this user alone. Where the process cannot give it
//   the old owner and group, the renamed file is this user's, with the old owner's permissions and
//   leave to write it, and the others get no permission that somebody lacked on the old file.
// - Where the content cannot be renamed over the file (in a directory that refuses a file for it,
//   another's file in a sticky directory, a mounted file, a file system that cannot set a mode, a
//   path through a link of /proc, an entry that names another file by the time the path is walked
//   again), it is gathered all the same, and commit writes the whole of it over the old content
//   through the descriptor that opened the file. A full disk is found before the old content is
//   touched: the file system reserves the space, or else the part beyond the old end is written
//   first, which the holes of a sparse file defeat. A file system that copies on write reserves
//   nothing for an overwrite. A crash, a kill, a failing disk or a truncation that fails at the
//   end can still leave the file cut short, or with the old content's tail.
// - A path that leads to a descriptor of this process that is open for writing, as /dev/stdout
//   does, gets the whole content through that descriptor at commit, where the process's output
//   stands (after what the C library held of it), or at the end where the descriptor appends,
//   whether it is a file, a pipe or a terminal. A write that fails there takes away what it added
//   beyond the end of a file, unless another writer changed the file's size meanwhile; old bytes
//   that it wrote over stay so, and a pipe or a terminal keeps what it got. A descriptor that
//   cannot be opened again by its path, such as a socket, is refused.
// - Any other file that is not regular, such as a device or a pipe, has no content to keep: it is
//   written as the content comes.
// - A replacement that is not committed leaves the file and its directory as they were. A file
//   that it made is gone again while its entry still names it and it is still empty. Through a
//   link, a file counts as made only where the replacement can tell, by its owner, size, links and
//   birth time; a file that it cannot tell, or whose path could not be walked, is left, empty.
// - Commit runs once; a second one fails, and the stream takes nothing after it.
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
