// The rules that queries and updates share: a recursive-descent parser with one token of lookahead,
// from which the parser of each language derives.
//
// Names are looked up in the store as they are read, and nothing is created there. Nesting is
// bounded, so whatever walks the tree may recurse.
#pragma once

#include <string_view>

#include "query/syntax/expression.h"
#include "query/syntax/prologue.h"
#include "query/syntax/token_reader.h"
#include "query/syntax/variables.h"

namespace orlax {

struct BuiltinSyntax;

class SparqlParser : public TokenReader {
 public:
  // For groups, brackets and nodes within each other, and for the height of an expression.
  static constexpr int kMaxNesting = 128;

  SparqlParser(std::string_view text, COutStream& messages, Prologue& prologue,
               VariableTable& variables)
      : TokenReader(text, messages), prologue_(prologue), variables_(variables) {}

 protected:
  static constexpr TokenSet kStartsIri = {token::T_IRIREF, token::T_NAME, ':'};
  static constexpr TokenSet kStartsVarOrIri = kStartsIri | TokenSet{token::T_VAR, token::T_BLANK};
  static constexpr TokenSet kStartsWhere = {token::kWhere, '{'};

  // parse_terms.cpp
  void parsePrologue();
  mystring parseIriText();  // the full IRI
  resTerm_t parseIriRef();
  resTerm_t parseVarOrIriRef();
  term_t parseVariable();

  // parse_patterns.cpp
  void parseWhereClause(groupGraph_t& where);
  void parseConstructTemplate(tBlock_t& block);

  // parse_expressions.cpp
  bool atConstraint();
  Expression parseConstraint();
  Expression parseBrackettedExpression();

  Prologue& prologue_;
  VariableTable& variables_;

 private:
  static constexpr TokenSet kStartsLiteral = {token::T_STRING, token::T_INTEGER, token::T_DOUBLE,
                                              token::kTrue, token::kFalse};
  static constexpr TokenSet kStartsNode = {'(', '['};
  static constexpr TokenSet kStartsTriples = kStartsVarOrIri | kStartsNode;
  static constexpr TokenSet kStartsVerb = kStartsVarOrIri | TokenSet{token::kA};
  static constexpr TokenSet kStartsGraphNode =
      kStartsTriples | kStartsLiteral | TokenSet{token::kNil};

  // One level of nesting, for as long as it lives.
  class Nested {
   public:
    explicit Nested(SparqlParser& parser) : parser_(parser) {
      parser.checkNesting(++parser.nesting_);
    }
    Nested(const Nested&) = delete;
    ~Nested() { --parser_.nesting_; }

   private:
    SparqlParser& parser_;
  };

  void checkNesting(int depth);

  mystring expandPrefixedName();
  mystring resolveRelativeIri(std::string_view iri);
  term_t parseLiteral();
  term_t parseRdfLiteral();

  void parseGroup(tBlock_t& block);
  void parseGroupElement(tBlock_t& block);
  void parseGroupOrUnion(tBlock_t& block);
  void parseTriplesBlock(tBlock_t& block);
  void parsePropertyList(tBlock_t& block, const resTerm_t& subject);
  term_t parseGraphNode(tBlock_t& block);
  resTerm_t parseBlankNodePropertyList(tBlock_t& block);
  resTerm_t parseCollection(tBlock_t& block);

  Expression parseExpression();
  Expression parseJunction(int connective);
  Expression parseRelational();
  Expression parseAdditive();
  Expression parseMultiplicative();
  Expression parseUnary();
  Expression parsePrimary();
  Expression parseBuiltInCall(const BuiltinSyntax& syntax);
  Expression parseFunctionCall(bool needsArgumentList);
  const sparqlFunctionDescr_t* checkSparqlFunction(std::string_view iri, size_t argumentCount);
  Expression withOperands(Expression node, Expression first, Expression second = nullptr);

  int nesting_ = 0;
};

}  // namespace orlax
