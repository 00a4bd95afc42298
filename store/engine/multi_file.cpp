/*
 * Maps the store's linear positions onto one or more files and carries out reads, writes and
 * flushes there. Each transfer is cut into pieces by locate, which a chain and a striped set
 * answer differently. Opening a store picks between the two from its description. The first
 * failing file operation ends the whole call with its result.
 */
#include "store/engine/multi_file.h"

#include <algorithm>

#include "store/engine/error.h"

namespace orlax {

FileResult dbMultiFile::open(const std::vector<dbSegmentDescription>& segments,
                             uint32_t attributes) {
  FileMode mode{.readOnly = (attributes & kReadOnly) != 0,
                .sequential = (attributes & kSequential) != 0,
                .noBuffering = (attributes & kNoBuffering) != 0,
                .writeThrough = (attributes & kWriteThrough) != 0};
  for (size_t left = segments.size(); left > 0; --left) {
    const dbSegmentDescription& described = segments[left - 1];
    // Segments are opened last to first but added at the front, so the deque ends up in the listed
    // order, on which locate depends.
    dbFileSegment& segment = segments_.emplace_front();
    segment.size = uint64_t{described.pages} * kPageSize;
    segment.offset = described.offset;
    if (FileResult result = segment.file.open(described.name, mode)) return result;
  }
  if (mode.readOnly || !(attributes & kTruncate)) return kFileOk;
  // The header goes first, so that no crash leaves one that names what is gone.
  for (dbFileSegment& segment : segments_) {
    if (FileResult result = segment.file.truncate()) return result;
  }
  return kFileOk;
}

dbMultiFile::Piece dbMultiFile::locate(offs_t position) {
  for (size_t i = 0; i + 1 < segments_.size(); ++i) {
    // With a first segment of 40960 bytes, position 40000 has 960 bytes left there, and position
    // 45056 is byte 4096 of the second segment.
    if (position < segments_[i].size) return {segments_[i], position, segments_[i].size - position};
    position -= segments_[i].size;
  }
  // The last segment takes everything that remains; its stated size is not consulted, so it can
  // grow.
  return {segments_.back(), position, UINT64_MAX};
}

dbMultiFile::Piece dbRaidFile::locate(offs_t position) {
  // With three segments and blocks of 1 MiB, position 5 MiB + 100 is in block 5: segment 2, second
  // block of that file, byte 1048676, with 1048476 bytes to the block's end. The block size must
  // not be zero, which the description reader ensures.
  uint32_t block = position / blockSize_;
  uint32_t inBlock = position % blockSize_;
  return {segments_[block % segments_.size()], block / segments_.size() * blockSize_ + inBlock,
          blockSize_ - inBlock};
}

template <class Byte, class Transfer>
FileResult dbMultiFile::forEachPiece(offs_t position, Byte* bytes, uint32_t length,
                                     Transfer transfer) {
  while (length > 0) {
    Piece piece = locate(position);
    uint32_t count = std::min<uint64_t>(length, piece.length);
    // The segment's offset is added only here, so locate deals in positions relative to the
    // segment's start.
    uint64_t inFile = piece.segment.offset + piece.position;
    // Pieces before a failed one have already been transferred, so a failed write may be partly
    // done.
    if (FileResult result = (piece.segment.file.*transfer)(inFile, bytes, count)) return result;
    position += count;
    bytes += count;
    length -= count;
  }
  return kFileOk;
}

FileResult dbMultiFile::write(offs_t position, const void* bytes, uint32_t length) {
  return forEachPiece(position, static_cast<const std::byte*>(bytes), length, &File::write);
}

FileResult dbMultiFile::read(offs_t position, void* buffer, uint32_t length) {
  return forEachPiece(position, static_cast<std::byte*>(buffer), length, &File::read);
}

// From the last segment to the first, the order in which they were opened.
FileResult dbMultiFile::flush() {
  for (size_t left = segments_.size(); left > 0; --left) {
    if (FileResult result = segments_[left - 1].file.flush()) return result;
  }
  return kFileOk;
}

std::unique_ptr<dbFile> openStoreFile(std::string_view name, uint32_t attributes) {
  dbFileDescription set = name.starts_with('@')
                              ? readFileDescription(std::string(name.substr(1)))
                              : dbFileDescription{{{std::string(name)}}, std::nullopt};
  // A single segment is opened as a chain even if a block size was set, since striping over one
  // file would give the same layout.
  std::unique_ptr<dbMultiFile> file = set.raidBlockSize && set.segments.size() > 1
                                          ? std::make_unique<dbRaidFile>(*set.raidBlockSize)
                                          : std::make_unique<dbMultiFile>();
  if (FileResult result = file->open(set.segments, attributes)) {
    throw dbOpenFailure{"Failed to open database file", getFileErrorText(result)};
  }
  return file;
}

}  // namespace orlax
