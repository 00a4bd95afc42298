// The tokens of Turtle, N-Triples and rule texts.
//
// The lexer works in place: a token's text is a view into the source, with its escapes as written.
// It never fails; what starts no token is a token of the kind kOther.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orlax {

enum class TurtleToken : uint8_t {
  kEnd,
  kPrefix,         // @prefix
  kBase,           // @base
  kName,           // abc
  kPrefixName,     // ex:
  kUri,            // the text is what stands between the angle brackets
  kString,         // the text is what stands between the quotes
  kNodeId,         // _: without the label, which is a name
  kIf,             // :-
  kImplies,        // =>
  kVariable,       // the text is the name
  kNot,            // not
  kLanguage,       // the text is the tag
  kInteger,        // numbers have no sign
  kDouble,         // 1e3
  kLocalName,      // :abc or _abc; the text is abc
  kQualifiedName,  // ex:abc
  kDecimal,        // 1.5
  kDot,
  kColon,
  kSemicolon,
  kComma,
  kCaret,
  kMinus,
  kOpenBracket,
  kCloseBracket,
  kOpenParen,
  kCloseParen,
  kOpenBrace,
  kCloseBrace,
  kOther,  // the text is the byte
};

// As messages name a token of any kind but kOther.
std::string turtleTokenName(TurtleToken token);

class TurtleLexer {
 public:
  // A byte order mark is skipped. A NUL byte, wherever it stands, is the last token.
  explicit TurtleLexer(std::string_view source);

  void nextTurtleToken();

  TurtleToken token() const { return token_; }
  std::string_view text() const { return text_; }
  std::string tokenName() const;

  // The source ended inside a string or an IRI.
  bool cutOff() const { return cutOff_; }

  // Where the token starts. Lines are counted on demand, so these are for messages only.
  int line() const;
  std::string quotedLine() const;

 private:
  void skipBlanks();
  TurtleToken scan();
  TurtleToken scanName();
  TurtleToken scanLocalName();
  TurtleToken scanNumber();
  void scanUri();
  void scanString();
  void takeDelimited(size_t end, size_t delimiterLength);
  void skipWhile(uint8_t characterClass);
  bool skip(char c);
  char peek(size_t ahead = 0) const;
  std::string_view since(size_t start) const { return source_.substr(start, position_ - start); }

  std::string_view source_;
  bool nulFollows_ = false;
  bool cutOff_ = false;
  size_t position_ = 0;
  size_t tokenStart_ = 0;
  TurtleToken token_ = TurtleToken::kEnd;
  std::string_view text_;
};

}  // namespace orlax
