// A file that is read and written at given positions and locked against other users.
//
// Reads and writes may run in several threads at once. Interrupted and partial transfers are
// resumed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orlax {

// 0, an error number of the operating system, or kShortTransfer.
using FileResult = int32_t;
inline constexpr FileResult kFileOk = 0;
inline constexpr FileResult kShortTransfer = -1;

struct FileMode {
  bool readOnly = false;      // must exist; shared with other readers
  bool sequential = false;    // a hint; the other choice is random access
  bool noBuffering = false;   // given up where the file system or an alignment forbids it
  bool writeThrough = false;  // a write returns once it is durable
};

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens or creates the file and locks it until destruction. Never changes what it holds.
  FileResult open(const std::string& path, FileMode mode);

  FileResult read(uint64_t position, void* buffer, size_t length);
  FileResult write(uint64_t position, const void* bytes, size_t length);

  // Makes all that was written durable.
  FileResult flush();

  // Empties the file, durably. A device is left as it is.
  FileResult truncate();

 private:
  int descriptor_ = -1;
};

// Makes the name of the file at `path` durable, unless its directory is one that cannot be read or
// synced.
FileResult syncDirectoryOf(const std::string& path);

std::string getFileErrorText(FileResult result);

}  // namespace orlax
