// The reader of Turtle, N-Triples and rule texts: two grammars over one set of term rules.
//
// - A reader serves one text, which outlives it. Its owner sets the base, and for a document the
//   target graph, beforehand, and ends the transaction afterwards.
// - Each grammar rule starts on its first token and ends on the token after its last. Where no
//   alternative fits, it takes a fixed one, whose first token the message then asks for.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "formats/turtle/token_stream.h"
#include "store/model/insert_context.h"
#include "store/model/rule_set.h"

namespace orlax {

class CTurtleInterpret : public CInsertContextNS {
 public:
  CTurtleInterpret(std::string_view text, COutStream& messages)
      : tokens_(text, messages), messages_(messages) {}

  // Both give false when they have reported an error, be it the text's or the store's.
  bool parseDocument();  // adds or retracts the triples as they are read
  bool parseRuleSet(DBrules& ruleSet);

 private:
  using enum TurtleToken;

  static constexpr TokenSet kResourceStart =
      kUri | kPrefixName | kQualifiedName | kLocalName | kColon;
  static constexpr TokenSet kBlankNodeStart = kNodeId | kOpenBracket | kOpenParen;
  static constexpr TokenSet kNumber = kInteger | kDouble | kDecimal;
  static constexpr TokenSet kLiteralStart = kString | kNumber | kMinus | kName;
  static constexpr TokenSet kVerbStart = kResourceStart | kName;
  static constexpr TokenSet kObjectStart = kLiteralStart | kResourceStart | kBlankNodeStart;
  static constexpr TokenSet kDirectiveStart = kPrefix | kBase;

  // Of brackets and collections; it keeps a hostile text from exhausting the stack.
  static constexpr int kMaxNesting = 256;

  bool parse(void (CTurtleInterpret::*startRule)());

  // turtle_interpret.cpp
  void document();
  void directive(TokenSet follow);
  void predicateObjectList(ResourceRef subject, TokenSet follow);
  ResourceRef subject(TokenSet follow);
  ResourceRef blankNodeTerm(TokenSet follow);
  ResourceRef propertyList(TokenSet follow);
  ResourceRef collection(TokenSet follow);

  // turtle_terms.cpp
  ResourceRef verb(TokenSet follow);
  DBobject object(TokenSet follow);
  ResourceRef resource(TokenSet follow);
  ResourceRef prefixedName();
  DBobject literalTerm(TokenSet follow);
  DBobject stringLiteral(TokenSet follow);
  DBobject number(std::string_view text);
  std::string_view uriText();

  // rule_grammar.cpp
  using AtomRule = DBatom (CTurtleInterpret::*)(TokenSet);
  void ruleDocument();
  void datalogRule(TokenSet follow);
  void braceRule(TokenSet follow);
  void ruleBody(AtomRule atom, TurtleToken separator, TokenSet follow);
  DBatom datalogAtom(TokenSet follow);
  DBatom triplePattern(TokenSet follow);
  void ruleTerm(ResourceRef& constant, int32_t& slot, TokenSet follow);
  void ruleObjectTerm(DBatom& atom, TokenSet follow);
  int32_t variable(TokenSet follow);
  [[noreturn]] void refuseBlankNode() const;

  TokenStream tokens_;
  COutStream& messages_;
  int nesting_ = 0;

  // Hold a token's text only when it has escapes to decode.
  std::string decodedString_, decodedUri_;

  DBrules* ruleSet_ = nullptr;                         // only while rules are read, into its last
  std::map<std::string_view, int32_t> variableSlots_;  // of the rule being read
};

}  // namespace orlax
