// Cuts the text of a query or an update into tokens.
//
// It works on bytes: those above 127 count as letters. It refuses no byte, but hands it on as a
// token that no rule takes; an IRI or a string that is not closed runs to the end of the text.
#pragma once

#include <string>
#include <string_view>

#include "query/syntax/token.h"

namespace orlax {

class SparqlLexer {
 public:
  explicit SparqlLexer(std::string_view source) : source_(source) {}

  // Throws EscapeError for a bad escape in a string.
  int nextSparqlToken();

  // What the last token says, without its marks ("?", "_:", "@", brackets, quotes) and with a
  // string's escapes decoded. Valid until the next token.
  std::string_view text() const { return text_; }

  std::string_view source() const { return source_; }

  // Line feeds inside a token, or directly after "(" or "[", are not counted.
  int line() const { return line_; }

 private:
  int scanToken(char first);
  int scanWord();
  int scanNumber();
  int scanString();
  int scanAngleBracket();
  void scanName();
  void skipComment();

  // The byte that many places ahead; 0 past the end.
  char ahead(size_t offset = 0) const {
    return position_ + offset < source_.size() ? source_[position_ + offset] : '\0';
  }
  bool take(char c);
  template <class Predicate>
  void skipWhile(Predicate matches);

  std::string_view source_;
  size_t position_ = 0;
  int line_ = 1;
  std::string_view text_;
  std::string decoded_;
};

}  // namespace orlax
