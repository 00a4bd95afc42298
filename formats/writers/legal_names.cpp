/*
 * Tests texts character by character, with one rule for the first character and another for the
 * rest, which isName takes as template arguments. The Turtle rules use fixed ranges, while the XML
 * rules decide ASCII themselves and ask Expat about the rest. Prefixes, local names and blank
 * labels add their own exceptions to these. legalBlankLabel takes one of the finished tests and
 * builds a replacement for a label that fails it.
 */
#include "formats/writers/legal_names.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "store/model/term_text.h"
#include "store/support/text.h"
#include "store/support/utf8.h"

namespace orlax {
namespace {

bool isAsciiAlphanumeric(char32_t c) { return isAsciiLetter(int(c)) || isAsciiDigit(int(c)); }

// PN_CHARS_BASE and PN_CHARS of the Turtle grammar.
bool isTurtleLetter(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
      {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
      {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}};
  if (c < 0x80) return isAsciiLetter(int(c));
  return std::ranges::any_of(kRanges,
                             [&](auto range) { return c >= range.first && c <= range.second; });
}

bool isTurtleLocalStart(char32_t c) {
  return isTurtleLetter(c) || isAsciiDigit(int(c)) || c == '_';
}

// Dots, colons and escapes are left out, so some names that the W3C grammar allows are turned down
// here.
bool isTurtleNamePart(char32_t c) {
  return isTurtleLocalStart(c) || c == '-' || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
         c == 0x203F || c == 0x2040;
}

// Beyond ASCII the editions of XML disagree about names. The parser follows the strictest.
bool parserTakesName(std::string name, char32_t last) {
  // The smallest document with the name as its element is parsed, such as <aé/> for "a" and 'é'.
  // Each test needs a new parser, since one parser reads one document.
  appendUtf8(name, last);
  const std::string element = concat("<", name, "/>");
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
      XML_ParserCreate("UTF-8"), XML_ParserFree);
  if (!parser) throw std::bad_alloc();
  return XML_Parse(parser.get(), element.data(), int(element.size()), true) == XML_STATUS_OK;
}

bool isXmlNameStart(char32_t c) {
  return c < 0x80 ? isAsciiLetter(int(c)) || c == '_' : parserTakesName("", c);
}

bool isXmlNamePart(char32_t c) {
  // The "a" takes the first place, so that the character is tested as a later part of a name and
  // not as its start.
  if (c >= 0x80) return parserTakesName("a", c);
  return isAsciiAlphanumeric(c) || c == '_' || c == '-' || c == '.';
}

// What is not UTF-8 comes as NUL, which no name holds.
char32_t takeCharacter(std::string_view& text) { return takeUtf8(text).value_or(0); }

template <bool (*kIsStart)(char32_t), bool (*kIsPart)(char32_t)>
bool isName(std::string_view text) {
  // takeCharacter also removes what it returns, so the loop below goes on with the second
  // character.
  if (text.empty() || !kIsStart(takeCharacter(text))) return false;
  while (!text.empty()) {
    if (!kIsPart(takeCharacter(text))) return false;
  }
  return true;
}

bool isLanguageTag(std::string_view tag) {
  const std::string_view primary = tag.substr(0, tag.find('-'));
  // "en-US" passes, while "en-", "en--US" and "1a" fail. The tags "prefix" and "base" would be
  // read as the directives @prefix and @base.
  return !primary.empty() && std::ranges::all_of(primary, isAsciiLetter) &&
         std::ranges::all_of(tag, [](char c) { return isAsciiAlphanumeric(c) || c == '-'; }) &&
         !tag.ends_with('-') && !contains(tag, "--") && tag != "prefix" && tag != "base";
}

}  // namespace

std::string_view namespaceOf(std::string_view text) {
  if (isBlankText(text)) return {};
  while (!text.empty() && text.back() != '#' && text.back() != '/') text.remove_suffix(1);
  return text;
}

bool isTurtlePrefix(std::string_view text) {
  // The empty prefix is legal, as in ":abc". Unlike a local name, a prefix cannot start with a
  // digit or an underscore.
  return text.empty() || isName<isTurtleLetter, isTurtleNamePart>(text);
}

bool isTurtleLocalName(std::string_view text) {
  return text.empty() || isName<isTurtleLocalStart, isTurtleNamePart>(text);
}

bool isTurtleBlankLabel(std::string_view text) {
  // The lexer reads "not" as a keyword, so it cannot serve as a label.
  return text != "not" && isName<isTurtleLetter, isTurtleNamePart>(text);
}

void requireTurtleLanguage(std::string_view tag) {
  if (tag.empty() || isLanguageTag(tag)) return;
  throw std::runtime_error(concat("Turtle and N-Triples cannot hold the language tag '", tag, "'"));
}

bool isXmlName(std::string_view text) { return isName<isXmlNameStart, isXmlNamePart>(text); }

bool isXmlPrefix(std::string_view text) {
  static constexpr std::string_view kPredefinedEntities[] = {"amp", "apos", "gt", "lt", "quot"};
  // XML reserves names that start with "xml" in any case. The predefined entities are excluded
  // because a prefix is also declared as an entity.
  return isXmlName(text) && !equalsIgnoringCase(text.substr(0, 3), "xml") &&
         std::ranges::count(kPredefinedEntities, text) == 0;
}

std::string_view xmlNameAtEnd(std::string_view text) {
  std::string_view name;
  while (!text.empty()) {
    const std::string_view rest = text;
    const char32_t c = takeCharacter(text);
    if (!isXmlNamePart(c)) {
      name = {};
    } else if (name.empty() && isXmlNameStart(c)) {
      name = rest;
    }
  }
  return name;
}

std::string legalBlankLabel(std::string_view label, bool (*isLegal)(std::string_view)) {
  // A label that looks like a stand-in gets one too, or it could meet the one it looks like.
  constexpr std::string_view kStandIn = "label--";
  if (isLegal(label) && !label.starts_with(kStandIn)) return std::string(label);
  std::string standIn(kStandIn);
  for (const char c : label) {
    if (isAsciiAlphanumeric(uint8_t(c))) {
      standIn += c;
    } else {
      // An underscore of the label is escaped as well, so in a replacement '_' always opens an
      // escape and different labels cannot meet. The escapes are per byte, not per character.
      standIn += '_';
      appendHex(standIn, c);
    }
  }
  return standIn;
}

}  // namespace orlax
