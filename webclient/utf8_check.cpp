#include "webclient/utf8_check.h"

#include <filesystem>
#include <fstream>

#include "store/support/text.h"
#include "store/support/utf8.h"
#include "webclient/directory_entries.h"

namespace orlax {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kLongestSequence = 4;

void appendBlock(std::string& bytes, std::istream& file) {
  char block[4096];
  file.read(block, sizeof block);
  bytes.append(block, file.gcount());
}

// `bytes` are those that have already been read.
bool isValidUtf8(std::string bytes, std::istream& file) {
  for (;; appendBlock(bytes, file)) {
    // A sequence may go on in the next block.
    const size_t heldBack = file ? kLongestSequence - 1 : 0;
    std::string_view rest = bytes;
    while (rest.size() > heldBack) {
      const std::optional<char32_t> c = takeUtf8(rest);
      if (!c || *c == 0xFFFE || *c == 0xFFFF) return false;
    }
    if (!file) return !file.bad();
    bytes.erase(0, bytes.size() - rest.size());
  }
}

void checkFile(const std::string& path, COutStream& report) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::string start;
  appendBlock(start, file);
  if (start.starts_with(kByteOrderMark)) report << "BOM ";
  if (isValidUtf8(std::move(start), file)) report << "OK";
  report << '\t' << path;
  report.endLine();
}

void checkDirectory(const std::string& path, COutStream& report) {
  const auto entries = directoryEntries(path);
  if (!entries) return;
  for (const DirectoryEntry& entry : *entries) {
    const std::string entryPath = concat(path, path.ends_with('/') ? "" : "/", entry.name);
    if (entry.mayEnter()) checkDirectory(entryPath, report);
    if (entry.isRegularFile) checkFile(entryPath, report);  // a pipe or a device may never end
  }
}

}  // namespace

void checkUTF8(const std::string& path, COutStream& report) {
  std::error_code missing;
  if (std::filesystem::is_directory(path, missing)) {
    checkDirectory(path, report);
  } else {
    checkFile(path, report);
  }
}

}  // namespace orlax
