#include "query/syntax/token.h"

#include <iterator>

#include "store/support/text.h"

namespace orlax {
namespace {

// clang-format off

// From token::kEnd on. A keyword's name is its spelling, except that of "a".
constexpr std::string_view kNames[] = {
    "<EOF>", "T_IRIREF", "T_VAR", "T_STRING", "T_LANGTAG", "T_BLANK", "T_NAME", "T_INTEGER",
    "T_DOUBLE", "T_INTEGER_POSITIVE", "T_DOUBLE_POSITIVE", "T_INTEGER_NEGATIVE",
    "T_DOUBLE_NEGATIVE",

    "SELECT", "CONSTRUCT", "DESCRIBE", "ASK", "BASE", "PREFIX", "DISTINCT", "REDUCED", "FROM",
    "NAMED", "WHERE", "A", "ORDER", "BY", "ASC", "DESC", "LIMIT", "OFFSET", "OPTIONAL", "GRAPH",
    "UNION", "FILTER", "str", "lang", "langMatches", "datatype", "bound", "sameTerm", "isIRI",
    "isURI", "isBlank", "isLiteral", "regex", "true", "false",

    "||", "&&", "!", "<=", ">=", "not", "()", "^^",

    "RULES", "MODIFY", "DELETE", "INSERT", "CREATE", "DATA", "INTO", "LOAD", "CLEAR", "DROP",
    "SILENT"};

constexpr std::string_view kControlNames[] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "TAB", "NL", "VT", "FF", "CR",
    "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC",
    "FS", "GS", "RS", "US", "SP"};

// clang-format on

static_assert(std::size(kNames) == token::kCount - token::kEnd);

constexpr std::string_view spelling(int keyword) {
  return keyword == token::kA ? "a" : kNames[keyword - token::kEnd];
}

// The keywords by hash; one whose slot is taken stands in the next free one.
constexpr size_t kSlotCount = 256;

constexpr size_t slotOf(std::string_view word) {
  return (uint8_t(word.back()) * 3U ^ uint8_t(word.front()) * 4U ^ word.size()) % kSlotCount;
}

constexpr auto kSlots = [] {
  std::array<int16_t, kSlotCount> slots{};
  for (int code = token::kEnd; code < token::kCount; ++code) {
    if (!token::isKeyword(code)) continue;
    size_t slot = slotOf(spelling(code));
    while (slots[slot]) slot = (slot + 1) % kSlotCount;
    slots[slot] = int16_t(code);
  }
  return slots;
}();

}  // namespace

std::optional<int> lookupSparqlKeyword(std::string_view word) {
  if (word.empty()) return std::nullopt;
  for (size_t slot = slotOf(word); kSlots[slot]; slot = (slot + 1) % kSlotCount) {
    if (spelling(kSlots[slot]) == word) return kSlots[slot];
  }
  return std::nullopt;
}

std::string sparqlTokenName(int code) {
  if (code < -1 || code >= token::kCount) return {};
  if (code == -1) code = token::kEnd;  // the parser's "no token"
  if (code >= token::kEnd) return std::string(kNames[code - token::kEnd]);
  if (code <= ' ') return concat("<", kControlNames[code], ">");
  if (code == 127) return "<DEL>";
  return {'\'', char(code), '\''};
}

}  // namespace orlax
