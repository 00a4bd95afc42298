/*
 * Hands tokens from the lexer to the parser's rules and words the errors. Active Awaiting objects
 * form a chain from the innermost rule outwards, which decides whether a wrong token is reported
 * as unexpected or as a sign of something missing before it. Every report ends in a throw.
 */
#include "query/syntax/token_reader.h"

#include <algorithm>

#include "store/support/error_text.h"
#include "store/support/escapes.h"
#include "store/support/text.h"

namespace orlax {

TokenReader::TokenReader(std::string_view source, COutStream& messages)
    : lexer_(source), messages_(messages) {
  size_t nul = source.find('\0');
  if (nul != std::string_view::npos) {
    lexer_ = SparqlLexer(source.substr(0, nul));
    reportUnexpected('\0', 1 + int(std::count(source.begin(), source.begin() + nul, '\n')));
  }
}

TokenReader::Awaiting::Awaiting(TokenReader& reader, const TokenSet& tokens)
    : reader_(reader), tokens_(tokens), outer_(reader.awaiting_) {
  // Each object restores its predecessor when destroyed, so they must end in reverse order, as
  // scopes do.
  reader.awaiting_ = this;
}

void TokenReader::read() {
  try {
    current_ = lexer_.nextSparqlToken();
  } catch (const EscapeError& error) {
    semanticError(error.what());
  }
}

std::string TokenReader::context() const {
  return quotedSourceLine(lexer_.source(), lexer_.line());
}

void TokenReader::semanticError(std::string_view message) {
  messages_ << "##### SPARQL ERROR at line: " << lexer_.line() << '\n'
            << context() << '\n'
            << message;
  messages_.endLine();
  throw ReportedError();
}

void TokenReader::expectAwaited() {
  // The peek also makes current_ a real token code, which contains() needs as an index.
  if (peek() == token::kEnd) return;
  for (const Awaiting* rule = awaiting_; rule; rule = rule->outer_) {
    if (rule->tokens_.contains(current_)) return;
  }
  reportUnexpected(current_, lexer_.line());
}

void TokenReader::expectEnd() {
  if (peek() == token::kEnd) return;
  messages_ << "-- atline " << lexer_.line() << ": Expected <EOF>, found "
            << sparqlTokenName(current_) << ". Skipping.\n"
            << context();
  messages_.endLine();
  throw ReportedError();
}

void TokenReader::reportSyntaxError(int expected) {
  // Returns only at the end of the text or for an awaited token; any other has been thrown as
  // unexpected.
  expectAwaited();
  throwText(concat(" Expected ", sparqlTokenName(expected), ", found ", sparqlTokenName(current_),
                   "\n", context(), "\n"));
}

void TokenReader::reportUnexpected(int code, int line) const {
  throwText(concat("-- atline ", std::to_string(line), " Skipping unexpected ",
                   sparqlTokenName(code), "\n", quotedSourceLine(lexer_.source(), line), "\n"));
}

}  // namespace orlax
