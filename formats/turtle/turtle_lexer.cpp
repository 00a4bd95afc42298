/*
 * Splits Turtle and rule texts into tokens, one for each call of nextTurtleToken(). That call
 * skips blanks and comments, notes where the token starts and lets scan() choose a scanner by the
 * first byte. The scanners move `position_` forward and leave the token's content in `text_`,
 * without quotes or angle brackets and with escapes still undecoded. A string or URI that is never
 * closed swallows the rest of the source and sets `cutOff_`, which keeps the reported position at
 * its start.
 */
#include "formats/turtle/turtle_lexer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "store/support/text.h"

namespace orlax {
namespace {

using enum TurtleToken;
using namespace std::string_view_literals;

// These are bits, so one byte can be in two classes: a letter both starts and continues a name,
// while a digit only continues one.
constexpr uint8_t kBlank = 1, kDigit = 2, kNameStart = 4, kNamePart = 8;

constexpr auto kCharacterClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    // Bytes above 127 count as letters, which keeps UTF-8 names whole without decoding them.
    if (isAsciiLetter(c) || c > 127) classes[c] = kNameStart | kNamePart;
    if (isAsciiDigit(c)) classes[c] = kDigit | kNamePart;
  }
  for (char c : {'_', '-'}) classes[c] = kNamePart;
  for (char c : {' ', '\t', '\n', '\f', '\r'}) classes[c] = kBlank;
  return classes;
}();

// The cast matters where char is signed: a byte above 127 would otherwise give a negative index.
bool is(char c, uint8_t characterClass) { return kCharacterClasses[uint8_t(c)] & characterClass; }

// Both in the order of TurtleToken.
constexpr std::string_view kTokenNames[] = {"<EOF>",
                                            "@prefix",
                                            "@base",
                                            "name",
                                            "prefixName",
                                            "uri",
                                            "quotedString",
                                            "nodeID",
                                            ":-",
                                            "=>",
                                            "variable",
                                            "not",
                                            "@language",
                                            "integer",
                                            "double",
                                            "qualified name",
                                            "qualified name",
                                            "decimal"};
constexpr std::string_view kPunctuation = ".:;,^-[](){}";
// The asserts tie the tables to the enum by count only: 18 names before kDot, then 12 punctuation
// marks up to kOther. A swapped order would go unnoticed.
static_assert(std::size(kTokenNames) == size_t(kDot));
static_assert(size_t(kDot) + kPunctuation.size() == size_t(kOther));

constexpr auto kTokenOfByte = [] {
  std::array<TurtleToken, 256> tokens{};
  tokens.fill(kOther);
  for (size_t i = 0; i < kPunctuation.size(); ++i) {
    tokens[kPunctuation[i]] = TurtleToken(size_t(kDot) + i);
  }
  return tokens;
}();

std::string byteName(char c) {
  static constexpr std::string_view kControls[] = {
      "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "NL",
      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP"};
  if (uint8_t(c) < std::size(kControls)) return concat("<", kControls[uint8_t(c)], ">");
  if (c == 0x7F) return "<DEL>";
  return {'\'', c, '\''};
}

}  // namespace

// Not for kOther, whose index lies past the end of `kPunctuation`; tokenName() names that one by
// its byte.
std::string turtleTokenName(TurtleToken token) {
  if (token < kDot) return std::string(kTokenNames[size_t(token)]);
  return byteName(kPunctuation[size_t(token) - size_t(kDot)]);
}

TurtleLexer::TurtleLexer(std::string_view source) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
  // The text ends at the first NUL. The flag remembers it, so that it is reported once as an
  // unexpected byte and doesn't pass for a normal end.
  source_ = source.substr(0, source.find('\0'));
  nulFollows_ = source_.size() < source.size();
}

void TurtleLexer::nextTurtleToken() {
  skipBlanks();
  // What was never closed is a better place to point at than the end of the source.
  if (!cutOff_) tokenStart_ = position_;
  if (position_ < source_.size()) {
    token_ = scan();
  } else {
    // The exchange clears the flag: the first call at the end gives kOther for the NUL, the next
    // gives kEnd. The one-byte text gives tokenName() a byte to show.
    token_ = std::exchange(nulFollows_, false) ? kOther : kEnd;
    text_ = "\0"sv;
  }
}

std::string TurtleLexer::tokenName() const {
  return token_ == kOther ? byteName(text_.front()) : turtleTokenName(token_);
}

// Counts newlines from the start of the source at each call, so the cost grows with the position.
int TurtleLexer::line() const {
  return 1 + int(std::count(source_.begin(), source_.begin() + tokenStart_, '\n'));
}

std::string TurtleLexer::quotedLine() const { return quotedSourceLine(source_, line()); }

void TurtleLexer::skipBlanks() {
  for (skipWhile(kBlank); peek() == '#'; skipWhile(kBlank)) {
    // Stops on the newline, which the next skipWhile() takes as a blank. A comment without one
    // runs to the end.
    position_ = std::min(source_.find('\n', position_), source_.size());
  }
}

TurtleToken TurtleLexer::scan() {
  const char c = peek();
  if (is(c, kNameStart)) return scanName();
  if (is(c, kDigit)) return scanNumber();
  // From here on the first byte is consumed, so the scanners below start after it.
  text_ = source_.substr(position_++, 1);
  switch (c) {
    case '<':
      scanUri();
      return kUri;
    case '"':
      scanString();
      return kString;
    case ':':
      // Tested before the local name, because '-' could also continue one: ":-x" is kIf followed
      // by the name x.
      if (skip('-')) return kIf;
      return is(peek(), kNamePart) ? scanLocalName() : kColon;
    case '_':
      if (skip(':')) return kNodeId;
      return is(peek(), kNamePart) ? scanLocalName() : kOther;
    case '=':
      return skip('>') ? kImplies : kOther;
    case '@':
      scanName();
      return text_ == "prefix" ? kPrefix : text_ == "base" ? kBase : kLanguage;
    case '?':
    case '$':
      // A lone '$' is therefore shown as '?' in messages.
      text_ = "?";
      if (!is(peek(), kNameStart) && peek() != '_') return kOther;
      scanName();
      return kVariable;
    default:
      return kTokenOfByte[uint8_t(c)];
  }
}

TurtleToken TurtleLexer::scanName() {
  const size_t start = position_;
  skipWhile(kNamePart);
  const bool prefixed = skip(':');
  if (prefixed) skipWhile(kNamePart);
  text_ = since(start);
  // Name parts hold no colon, so a text that ends in one has no local part: "ex:" is a prefix
  // name, "ex:a" a qualified name.
  if (prefixed) return text_.back() == ':' ? kPrefixName : kQualifiedName;
  return text_ == "not" ? kNot : kName;
}

// Doesn't look for reserved words, so ":not" is an ordinary local name.
TurtleToken TurtleLexer::scanLocalName() {
  const size_t start = position_;
  skipWhile(kNamePart);
  text_ = since(start);
  return kLocalName;
}

TurtleToken TurtleLexer::scanNumber() {
  const size_t start = position_;
  TurtleToken token = kInteger;
  skipWhile(kDigit);
  // The dot belongs to the number only if a digit follows. In "5." it stays behind to end the
  // statement.
  if (peek() == '.' && is(peek(1), kDigit)) {
    token = kDecimal;
    ++position_;
    skipWhile(kDigit);
  }
  if (skip('e') || skip('E')) {
    token = kDouble;
    if (!skip('-')) skip('+');
    // The exponent's first byte is taken on trust.
    if (position_ < source_.size()) ++position_;
    skipWhile(kDigit);
  }
  text_ = since(start);
  return token;
}

void TurtleLexer::scanUri() { takeDelimited(source_.find('>', position_), 1); }

void TurtleLexer::scanString() {
  const bool isLong = peek() == '"' && peek(1) == '"';
  if (isLong) position_ += 2;
  const std::string_view quotes = isLong ? R"(""")" : R"(")";
  const auto isEscaped = [&](size_t at) {
    // The difference is one more than the number of backslashes before the quote, so an even
    // result means an odd number: one backslash gives 2 and escapes the quote, two give 3 and
    // don't. The opening quote bounds the search.
    return (at - source_.find_last_not_of('\\', at - 1)) % 2 == 0;
  };
  size_t end = source_.find(quotes, position_);
  while (end != source_.npos && isEscaped(end)) end = source_.find(quotes, end + 1);
  takeDelimited(end, quotes.size());
}

void TurtleLexer::takeDelimited(size_t end, size_t delimiterLength) {
  cutOff_ = end == source_.npos;
  // If nothing was found, `end` is npos and substr() clamps the length to the rest of the source.
  text_ = source_.substr(position_, end - position_);
  position_ = cutOff_ ? source_.size() : end + delimiterLength;
}

void TurtleLexer::skipWhile(uint8_t characterClass) {
  size_t position = position_;
  while (position < source_.size() && is(source_[position], characterClass)) ++position;
  position_ = position;
}

bool TurtleLexer::skip(char c) {
  if (peek() != c) return false;
  ++position_;
  return true;
}

// Past the end this gives NUL, which is in no character class and can't occur in `source_`, so
// callers need no bounds check.
char TurtleLexer::peek(size_t ahead) const {
  return position_ + ahead < source_.size() ? source_[position_ + ahead] : '\0';
}

}  // namespace orlax
