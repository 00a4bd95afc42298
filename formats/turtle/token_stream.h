// One token of lookahead for the Turtle and rule grammars, and their recovery from errors.
//
// Every grammar rule is handed `follow`, the tokens that the rules around it can use. A token that
// neither the rule nor they can use is reported and skipped. A required token that is missing, and
// any semantic error, ends the parse with a thrown `mystring`.
#pragma once

#include <cstdint>
#include <string_view>

#include "formats/turtle/turtle_lexer.h"
#include "store/support/out_stream.h"

namespace orlax {

class TokenSet {
 public:
  constexpr TokenSet(TurtleToken token) : bits_(1U << unsigned(token)) {}
  constexpr bool has(TurtleToken token) const { return bits_ & TokenSet(token).bits_; }
  constexpr TokenSet& operator|=(TokenSet other) {
    bits_ |= other.bits_;
    return *this;
  }

 private:
  uint32_t bits_;
};

constexpr TokenSet operator|(TokenSet a, TokenSet b) { return a |= b; }
constexpr TokenSet operator|(TurtleToken a, TurtleToken b) { return TokenSet(a) | b; }

class TokenStream : public TurtleLexer {
 public:
  // Stands on the first token.
  TokenStream(std::string_view source, COutStream& messages);

  // Whether, after recovery, the token is one of `wanted`.
  bool at(TokenSet wanted, TokenSet follow) {
    if (!(wanted | follow).has(token())) skipTo(wanted | follow);
    return wanted.has(token());
  }

  // As at(), and reads on when it is.
  bool accept(TurtleToken wanted, TokenSet follow) {
    if (!at(wanted, follow)) return false;
    nextTurtleToken();
    return true;
  }

  // As at() and accept(), for a token that must come.
  void require(TurtleToken wanted, TokenSet follow) {
    if (!at(wanted, follow)) expected(wanted);
  }
  void expect(TurtleToken wanted, TokenSet follow) {
    require(wanted, follow);
    nextTurtleToken();
  }

  [[noreturn]] void expected(TurtleToken wanted) const;
  [[noreturn]] void turtleSemanticError(std::string_view message) const;

  bool skippedAny() const { return skipped_ > 0; }

 private:
  static constexpr int kMaxSkipped = 25;

  void skipTo(TokenSet acceptable);

  COutStream& messages_;
  int skipped_ = 0;
};

}  // namespace orlax
