// multipart/form-data bodies (RFC 7578).
//
// - Nothing is copied: every result points into the text that it was read from.
// - A part ends only at a whole delimiter line, so its content may be any bytes.
// - A file and a simple field are read alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlax {

// The boundary parameter of a Content-Type value, without its quotes; empty when there is none.
std::string_view getBoundary(std::string_view contentType);

struct MultipartPart {
  std::string_view name, content;
};

class MultipartReader {
 public:
  MultipartReader(std::string_view body, std::string_view boundary);

  // Nothing after the last part, and for a body that has no delimiter at all. Throws
  // std::runtime_error for a part that has no name or that no delimiter ends.
  std::optional<MultipartPart> nextMultipartPart();

 private:
  // Gives what precedes the next delimiter line, and moves past that line.
  std::optional<std::string_view> takeUpToDelimiter();

  // Moves on if `text`, which follows a boundary, completes a delimiter line.
  bool passDelimiterEnd(std::string_view text);

  std::string delimiter_;  // a line break, "--" and the boundary
  std::string_view rest_;
  bool hasPart_ = false;
};

}  // namespace orlax
