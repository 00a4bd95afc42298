// The linear space of byte positions that holds a store, and the engine's one seam for I/O.
#pragma once

#include <cstdint>

#include "platform/file.h"
#include "store/engine/file_format.h"

namespace orlax {

// The engine never calls one file from two threads at once.
class dbFile {
 public:
  // The bits of an attribute word.
  static constexpr uint32_t kReadOnly = 1;
  static constexpr uint32_t kTruncate = 2;
  static constexpr uint32_t kSequential = 4;
  static constexpr uint32_t kNoBuffering = 8;
  static constexpr uint32_t kWriteThrough = 16;

  virtual ~dbFile() = default;

  virtual FileResult write(offs_t position, const void* bytes, uint32_t length) = 0;

  // Past the end of the file the result is kShortTransfer.
  virtual FileResult read(offs_t position, void* buffer, uint32_t length) = 0;

  // Makes all that was written durable.
  virtual FileResult flush() = 0;
};

}  // namespace orlax
