// The text file that lists the segments of a store; docs/file-format.md has its syntax.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orlax {

struct dbSegmentDescription {
  std::string name;
  uint32_t pages = 0;   // not used for the last segment, nor in a striped set
  uint32_t offset = 0;  // where in its file the segment starts
};

struct dbFileDescription {
  std::vector<dbSegmentDescription> segments;
  std::optional<uint32_t> raidBlockSize;  // present for a striped set
};

// Throws dbOpenFailure.
dbFileDescription readFileDescription(const std::string& path);

}  // namespace orlax
