/*
 * Reports what the grammar can't use: errors end the parse by throwing, while skipped tokens are
 * written to `messages_` and counted.
 */
#include "formats/turtle/token_stream.h"

#include "store/support/error_text.h"
#include "store/support/text.h"

namespace orlax {

TokenStream::TokenStream(std::string_view source, COutStream& messages)
    : TurtleLexer(source), messages_(messages) {
  nextTurtleToken();
}

void TokenStream::expected(TurtleToken wanted) const {
  throwText(concat(" Expected ", turtleTokenName(wanted), ", found ", tokenName(), "\n",
                   quotedLine(), "\n"));
}

void TokenStream::turtleSemanticError(std::string_view message) const {
  throwText(concat("SEMANTIC ERROR: ", message, "\n", quotedLine(), "\n"));
}

void TokenStream::skipTo(TokenSet acceptable) {
  // The end of the text stops the loop even if it isn't acceptable, so callers test the token
  // again.
  for (; token() != TurtleToken::kEnd && !acceptable.has(token()); nextTurtleToken()) {
    // The count runs over the whole text: 25 skips pass, the 26th throws.
    if (++skipped_ > kMaxSkipped) throwText("too many errors");
    messages_ << "-- atline " << line() << " Skipping unexpected " << tokenName() << '\n'
              << quotedLine() << '\n';
  }
}

}  // namespace orlax
