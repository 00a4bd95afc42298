/*
 * Turns a whitespace-separated text file into the list of segments that make up a store. The
 * reader takes one word as a name, looks at the next to see whether it is a number, and hands the
 * pair to addEntry, which builds up the description. Entries are judged in file order, because
 * whether the set is striped is settled by what came before. Anything unacceptable ends the open
 * with a dbOpenFailure.
 */
#include "store/engine/file_description.h"

#include <charconv>
#include <fstream>
#include <iomanip>
#include <string_view>

#include "store/engine/error.h"

namespace orlax {
namespace {

constexpr size_t kMaxSegments = 64;
constexpr size_t kMaxNameLength = 1023;
constexpr uint32_t kDefaultRaidBlockSize = 1048576;
constexpr const char* kUnreadable = "Failed to open database configuration file";

// Empty at the end of the file.
std::string readWord(std::istream& text) {
  std::string word;
  // The width is one more than the limit, so an overlong word arrives with 1024 characters and is
  // refused, instead of being split into two words that both look valid.
  text >> std::setw(kMaxNameLength + 1) >> word;
  if (text.bad() || word.size() > kMaxNameLength) throw dbOpenFailure{kUnreadable};
  return word;
}

// The low 32 bits of a word that is a decimal number and nothing else.
std::optional<uint32_t> numberIn(std::string_view word) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be consumed, so "12a" is no number and will be read as a name. A number
  // beyond 64 bits is no number either, while 4294967297 fits and is cut to 1.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return static_cast<uint32_t>(value);
}

dbSegmentDescription segmentOf(std::string_view entry, uint32_t pages) {
  size_t bracket = entry.find('[');
  if (bracket == std::string_view::npos) return {std::string(entry), pages};
  std::string_view inside = entry.substr(bracket + 1);
  // For "data[4096]" the name is "data" and the offset 4096. Without a closing bracket, the rest
  // of the word is taken as the offset.
  std::optional<uint32_t> offset = numberIn(inside.substr(0, inside.find(']')));
  // Taking it for 0 would overwrite the very bytes that the offset is there to spare.
  if (!offset) throw dbOpenFailure{kUnreadable, "Invalid segment offset"};
  return {std::string(entry.substr(0, bracket)), pages, *offset};
}

void addEntry(dbFileDescription& set, std::string_view name, std::optional<uint32_t> number) {
  std::vector<dbSegmentDescription>& segments = set.segments;
  bool isBlockSize = name == ".RaidBlockSize";
  if (segments.size() == kMaxSegments) throw dbOpenFailure{"Too much segments"};
  // An absent number does not compare equal to 0U, so a segment may lack one, but a written zero
  // is refused. The block size needs its number.
  if (number == 0U || (isBlockSize && !number)) throw dbOpenFailure{"Invalid segment size"};
  if (number && set.raidBlockSize) {
    throw dbOpenFailure{"segment size should not be specified for raid"};
  }
  if (isBlockSize) {
    set.raidBlockSize = number;
    return;
  }
  if (!number && !set.raidBlockSize) {
    size_t count = segments.size();
    // A first segment without a page count makes the set striped, in blocks of 1 MiB. From then on
    // the check above refuses a count on later segments.
    if (count == 0) set.raidBlockSize = kDefaultRaidBlockSize;
    if (count >= 2 && segments[count - 1].pages == 0 && segments[count - 2].pages == 0) {
      throw dbOpenFailure{"Segment size was not specified"};
    }
  }
  segments.push_back(segmentOf(name, number.value_or(0)));
}

}  // namespace

dbFileDescription readFileDescription(const std::string& path) {
  std::ifstream text(path);
  if (!text) throw dbOpenFailure{kUnreadable};
  dbFileDescription set;
  for (std::string name = readWord(text); !name.empty();) {
    std::string next = readWord(text);
    std::optional<uint32_t> number = numberIn(next);
    addEntry(set, name, number);
    // A word that was not a number is already the name of the next entry, so it is carried over
    // rather than lost. At the end of the file it is empty, which ends the loop.
    name = number ? readWord(text) : std::move(next);
  }
  if (set.segments.empty()) throw dbOpenFailure{"File should have at least one segment"};
  return set;
}

}  // namespace orlax
