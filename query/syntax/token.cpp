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

// The keywords are slices of one text, in which neighbours share letters.
constexpr std::string_view kKeywordPool =
    "BASELECTDROPTIONALOADATASCLEAREDUCEDELETEWHEREstrueFILTERULESILENTFROMODIFYINTORDER"
    "NAMEDESCRIBEUNIONboundatatypeisIRINSERTisLiteralangMatchesameTermisURIASKBYCONSTRUCT"
    "CREATEDISTINCTGRAPHLIMITOFFSETPREFIXfalseisBlankregex";

struct KeywordEntry {
  uint8_t length;
  uint16_t offset;  // into the pool
  uint8_t code;     // less token::kEnd
  uint8_t next;     // the next entry of the same slot, plus 1; 0 ends the chain
};

// clang-format off
constexpr KeywordEntry kKeywords[] = {
    {4, 0, 17, 0}, {6, 2, 13, 0}, {4, 8, 65, 0}, {8, 10, 31, 0}, {4, 17, 63, 0}, {4, 20, 61, 0},
    {3, 23, 27, 0}, {5, 25, 64, 0}, {7, 29, 20, 0}, {6, 35, 58, 0}, {5, 41, 23, 0},
    {3, 46, 35, 0}, {4, 47, 46, 0}, {6, 51, 34, 0}, {5, 56, 56, 0}, {6, 60, 66, 0},
    {4, 66, 21, 0}, {6, 69, 57, 0}, {4, 75, 62, 0}, {5, 78, 25, 0}, {5, 83, 22, 0},
    {8, 87, 15, 0}, {4, 87, 28, 0}, {5, 95, 33, 0}, {5, 100, 39, 0}, {8, 104, 38, 0},
    {5, 112, 41, 0}, {6, 116, 59, 0}, {9, 122, 44, 0}, {11, 130, 37, 0}, {4, 130, 36, 0},
    {8, 140, 40, 0}, {5, 148, 42, 0}, {3, 153, 16, 0}, {2, 156, 26, 0}, {9, 158, 14, 0},
    {6, 167, 60, 0}, {8, 173, 19, 0}, {5, 181, 32, 0}, {5, 186, 29, 0}, {6, 191, 30, 0},
    {6, 197, 18, 0}, {5, 203, 47, 0}, {7, 208, 43, 0}, {5, 215, 45, 0}};
// clang-format on

constexpr size_t kSlotCount = 84;

// The case only chooses the slot: "select" is looked for where "SELECT" is, and not found.
constexpr size_t slotOf(std::string_view word) {
  return (uint8_t(asciiLower(word.back())) * 3U ^ uint8_t(asciiLower(word.front())) * 4U ^
          word.size()) %
         kSlotCount;
}

constexpr std::string_view spellingOf(const KeywordEntry& entry) {
  return kKeywordPool.substr(entry.offset, entry.length);
}

// For each slot its first entry, plus 1. An entry goes before those that came earlier to its slot.
struct KeywordTable {
  std::array<KeywordEntry, std::size(kKeywords)> entries;
  std::array<uint8_t, kSlotCount> firstOfSlot;
};

constexpr KeywordTable kKeywordTable = [] {
  KeywordTable table{};
  for (size_t i = 0; i < std::size(kKeywords); ++i) {
    KeywordEntry entry = kKeywords[i];
    uint8_t& first = table.firstOfSlot[slotOf(spellingOf(entry))];
    entry.next = first;
    first = uint8_t(i + 1);
    table.entries[i] = entry;
  }
  return table;
}();

constexpr bool spellsEveryKeywordOnce() {
  size_t keywords = 0;
  for (int code = token::kEnd; code < token::kCount; ++code) {
    keywords += token::isKeyword(code) && code != token::kA;
  }
  for (const KeywordEntry& entry : kKeywords) {
    if (spellingOf(entry) != kNames[entry.code]) return false;
  }
  return keywords == std::size(kKeywords);
}
static_assert(spellsEveryKeywordOnce());

// No chain is longer than three.
constexpr bool hasShortChains() {
  for (uint8_t first : kKeywordTable.firstOfSlot) {
    int length = 0;
    for (uint8_t entry = first; entry; entry = kKeywordTable.entries[entry - 1].next) ++length;
    if (length > 3) return false;
  }
  return true;
}
static_assert(hasShortChains());

}  // namespace

std::optional<int> lookupSparqlKeyword(std::string_view word) {
  if (word.size() < 2) return std::nullopt;
  for (uint8_t entry = kKeywordTable.firstOfSlot[slotOf(word)]; entry;) {
    const KeywordEntry& keyword = kKeywordTable.entries[entry - 1];
    if (spellingOf(keyword) == word) return token::kEnd + keyword.code;
    entry = keyword.next;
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
