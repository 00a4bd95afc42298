/*
 * Cuts the source into tokens in one forward pass. nextSparqlToken() skips blanks and comments and
 * chooses a scanner by the first byte, and the scanner leaves position_ behind the token. Names,
 * numbers and IRIs leave in text_ a view of the source, but a string leaves a view of decoded_,
 * which the next string overwrites. A byte that begins nothing longer is its own token code.
 */
#include "query/syntax/lexer.h"

#include <algorithm>

#include "store/support/escapes.h"
#include "store/support/text.h"

namespace orlax {
namespace {

// Where char is signed, a byte above 127 is negative, hence the cast.
bool isNameStart(char c) { return isAsciiLetter(c) || uint8_t(c) > 127; }
bool isNameCharacter(char c) { return isNameStart(c) || isAsciiDigit(c) || c == '-' || c == '_'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

}  // namespace

bool SparqlLexer::take(char c) {
  if (ahead() != c) return false;
  ++position_;
  return true;
}

template <class Predicate>
void SparqlLexer::skipWhile(Predicate matches) {
  while (position_ < source_.size() && matches(source_[position_])) ++position_;
}

int SparqlLexer::nextSparqlToken() {
  while (position_ < source_.size()) {
    char c = source_[position_];
    if (isNameStart(c)) return scanWord();
    if (isAsciiDigit(c)) return scanNumber();
    ++position_;
    if (c == '\n') ++line_;
    if (c == '#') {
      skipComment();
    } else if (!isBlank(c)) {
      return scanToken(c);
    }
  }
  return token::kEnd;
}

int SparqlLexer::scanToken(char first) {
  switch (first) {
    case '"':
      return scanString();
    case '?':
    case '$':
      if (!isNameStart(ahead())) return '?';
      scanName();
      return token::T_VAR;
    case '_':
      if (!take(':')) return '_';
      scanName();
      return token::T_BLANK;
    case '@':
      scanName();
      return token::T_LANGTAG;
    case '<':
      return scanAngleBracket();
    case '>':
      if (take('=')) return token::kGreaterOrEqual;
      break;
    case '!':
      return take('=') ? token::kNotEqual : token::kNot;
    case '&':
      if (take('&')) return token::kAnd;
      break;
    case '|':
      if (take('|')) return token::kOr;
      break;
    case '^':
      if (take('^')) return token::kCarets;
      break;
    case '(':
      skipWhile(isBlank);
      if (take(')')) return token::kNil;
      break;
    case '[':
      skipWhile(isBlank);
      break;
    default:
      break;
  }
  return first;
}

void SparqlLexer::skipComment() {
  skipWhile([](char c) { return c != '\n'; });
}

void SparqlLexer::scanName() {
  size_t start = position_;
  skipWhile(isNameCharacter);
  text_ = source_.substr(start, position_ - start);
}

int SparqlLexer::scanWord() {
  scanName();
  if (text_ == "a") return token::kA;
  return lookupSparqlKeyword(text_).value_or(token::T_NAME);
}

int SparqlLexer::scanNumber() {
  size_t start = position_;
  int code = token::T_INTEGER;
  skipWhile(isAsciiDigit);
  // A dot belongs to the number only when a digit follows it: 5.2 is one double, but in "5 ." or
  // "5." the dot is left to end the triple.
  if (isAsciiDigit(ahead(1)) && take('.')) {
    skipWhile(isAsciiDigit);
    code = token::T_DOUBLE;
  }
  if (take('e') || take('E')) {
    skipWhile([](char c) { return isAsciiDigit(c) || c == '+' || c == '-'; });
    code = token::T_DOUBLE;
  }
  text_ = source_.substr(start, position_ - start);
  return code;
}

int SparqlLexer::scanAngleBracket() {
  if (take('=')) return token::kLessOrEqual;
  // An IRI has to begin with a letter or be empty, so that the sign in "?a < 5" or "?a <?b" is a
  // comparison.
  if (ahead() != '>' && !isNameStart(ahead())) return '<';
  size_t end = std::min(source_.find('>', position_), source_.size());
  text_ = source_.substr(position_, end - position_);
  position_ = end;
  take('>');
  return token::T_IRIREF;
}

int SparqlLexer::scanString() {
  // The first quote is already taken, so two more make a long string. In "" only one more follows,
  // which closes a short string at once.
  std::string_view quotes = ahead() == '"' && ahead(1) == '"' ? R"(""")" : R"(")";
  size_t start = position_ + quotes.size() - 1;
  size_t end = start;
  while (end < source_.size() && !source_.substr(end).starts_with(quotes)) {
    // A backslash takes the next byte with it, so \" does not close the string. At the end of the
    // text this can step one past it, which the min() below corrects.
    end += source_[end] == '\\' ? 2 : 1;
  }
  decoded_.clear();
  decodeStringEscapes(decoded_, source_.substr(start, end - start));
  text_ = decoded_;
  position_ = std::min(end + quotes.size(), source_.size());
  return token::T_STRING;
}

}  // namespace orlax
