// The steps that all rules of the parser are made of, and its three kinds of complaint.
//
// - The next token is read only when a rule asks for it, so an action that follows a rule's last
//   token still sees that token's text and line.
// - The first error ends the parse: a syntax error is thrown as its text, a mystring; the others
//   are written to the messages and thrown as ReportedError.
#pragma once

#include <exception>
#include <string_view>

#include "query/syntax/lexer.h"
#include "store/support/out_stream.h"

namespace orlax {

// Ends a request whose fault has been written to its messages.
struct ReportedError : std::exception {};

class TokenReader {
 public:
  // Refuses a text that holds a NUL.
  TokenReader(std::string_view source, COutStream& messages);

  [[noreturn]] void semanticError(std::string_view message);

 protected:
  // Names tokens that an active rule can use further on. A wrong token among them means that
  // something is missing before it; any other is itself unexpected.
  class Awaiting {
   public:
    Awaiting(TokenReader& reader, const TokenSet& tokens);
    Awaiting(TokenReader&, TokenSet&&) = delete;
    Awaiting(const Awaiting&) = delete;
    ~Awaiting() { reader_.awaiting_ = outer_; }

   private:
    friend class TokenReader;

    TokenReader& reader_;
    const TokenSet& tokens_;
    const Awaiting* outer_;
  };

  int peek() {
    if (current_ == kUnread) read();
    return current_;
  }
  bool at(const TokenSet& tokens) { return tokens.contains(peek()); }

  // Takes the current token, and gives its text: valid until another is asked for.
  std::string_view take() {
    peek();
    current_ = kUnread;
    return lexer_.text();
  }
  bool accept(int code) {
    if (peek() != code) return false;
    current_ = kUnread;
    return true;
  }
  std::string_view expect(int code) {
    if (peek() != code) reportSyntaxError(code);
    return take();
  }

  // Where an optional part or a repetition may have gone on, a token that no active rule awaits
  // is unexpected.
  void expectAwaited();

  // Text after a complete request has a message of its own.
  void expectEnd();

  // The current token is wrong where `expected` would have been right.
  [[noreturn]] void reportSyntaxError(int expected);

 private:
  static constexpr int kUnread = -1;

  void read();
  [[noreturn]] void reportUnexpected(int code, int line) const;
  std::string context() const;

  SparqlLexer lexer_;
  COutStream& messages_;
  int current_ = kUnread;
  const Awaiting* awaiting_ = nullptr;
};

}  // namespace orlax
