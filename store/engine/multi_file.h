// A store kept in the operating system's files: segments laid end to end, or striped. A store in
// one file is a chain of one segment.
#pragma once

#include <deque>
#include <memory>
#include <string_view>

#include "store/engine/file.h"
#include "store/engine/file_description.h"

namespace orlax {

class dbMultiFile : public dbFile {
 public:
  // Truncates nothing unless every segment could be locked.
  FileResult open(const std::vector<dbSegmentDescription>& segments, uint32_t attributes);

  FileResult write(offs_t position, const void* bytes, uint32_t length) override;
  FileResult read(offs_t position, void* buffer, uint32_t length) override;
  FileResult flush() override;

 protected:
  struct dbFileSegment {
    File file;
    uint64_t size = 0;
    uint32_t offset = 0;
  };

  // Where a position lies, and how many bytes follow it there without a break.
  struct Piece {
    dbFileSegment& segment;
    uint64_t position;
    uint64_t length;
  };

  virtual Piece locate(offs_t position);

  std::deque<dbFileSegment> segments_;

 private:
  template <class Byte, class Transfer>
  FileResult forEachPiece(offs_t position, Byte* bytes, uint32_t length, Transfer transfer);
};

class dbRaidFile : public dbMultiFile {
 public:
  explicit dbRaidFile(uint32_t blockSize) : blockSize_(blockSize) {}

 private:
  Piece locate(offs_t position) override;

  uint32_t blockSize_;
};

// A name that begins with "@" names a description of segments. Throws dbOpenFailure.
std::unique_ptr<dbFile> openStoreFile(std::string_view name, uint32_t attributes);

}  // namespace orlax
