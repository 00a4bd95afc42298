// The prologue, IRIs, variables and literals.

#include "query/syntax/parser.h"
#include "store/model/terms.h"
#include "store/support/text.h"
#include "store/support/uri.h"

namespace orlax {
namespace {

term_t literalTerm(Spelling spelling, ResourceRef datatype) {
  term_t term;
  // Without a datatype resource there is nothing to look the literal up by, so its value is marked
  // with kUnheldResource and only the spelling tells what was written.
  term.value = datatype
                   ? makeLiteralTerm(spelling.text, datatype, spelling.language, TermMode::kLookUp)
                   : DBobject::ofLiteral({}, kUnheldResource);
  // Moved last, because the lookup above still reads the spelling.
  term.spelling = std::move(spelling);
  return term;
}

// A number or a boolean, which is written without quotes.
term_t bareLiteral(std::string_view text, ResourceRef datatype, std::string_view datatypeIri) {
  return literalTerm({mystring(text), {}, mystring(datatypeIri)}, datatype);
}

}  // namespace

void SparqlParser::checkNesting(int depth) {
  // A depth of exactly kMaxNesting is still allowed.
  if (depth > kMaxNesting) {
    semanticError(concat("nested more than ", std::to_string(kMaxNesting), " deep"));
  }
}

void SparqlParser::parsePrologue() {
  static constexpr TokenSet kAwaited = {token::kPrefix, token::T_IRIREF};
  Awaiting awaiting(*this, kAwaited);
  if (accept(token::kBase)) prologue_.setBase(expect(token::T_IRIREF));
  while (accept(token::kPrefix)) {
    // The prefix may be empty, as in "PREFIX : <...>". It is copied because the lexer's text lasts
    // only until the next token.
    mystring prefix(peek() == token::T_NAME ? take() : "");
    expect(':');
    prologue_.declareQueryPrefix(prefix, expect(token::T_IRIREF));
  }
}

mystring SparqlParser::parseIriText() {
  if (peek() == token::T_NAME || peek() == ':') return expandPrefixedName();
  return resolveRelativeIri(expect(token::T_IRIREF));
}

mystring SparqlParser::expandPrefixedName() {
  mystring prefix(peek() == token::T_NAME ? take() : "");
  expect(':');
  // After the colon a word spelled like a keyword is an ordinary name. This is a view of the
  // token, so no other token may be read before it is appended.
  std::string_view localName = token::isKeyword(peek()) ? take() : expect(token::T_NAME);
  std::optional<std::string_view> space = prologue_.lookupQueryPrefix(prefix);
  if (!space) semanticError(concat("unknown prefix '", prefix, "'"));
  mystring iri(*space);
  iri += localName;
  return iri;
}

mystring SparqlParser::resolveRelativeIri(std::string_view iri) {
  // Only a relative IRI needs a base; an absolute one is accepted without.
  if (!prologue_.hasBase() && isRelativeUri(iri)) semanticError("base is not specified");
  return prologue_.absolute(iri);
}

resTerm_t SparqlParser::parseIriRef() {
  resTerm_t term;
  term.spelling.text = parseIriText();
  // The lookup may find no resource, and then only the spelling still tells which IRI was meant.
  term.value = DBobject::ofResource(findResource(term.spelling.text));
  return term;
}

term_t SparqlParser::parseVariable() {
  return term_t::ofVariable(variables_.variableIndex(expect(token::T_VAR)));
}

resTerm_t SparqlParser::parseVarOrIriRef() {
  if (at(kStartsIri)) return parseIriRef();
  if (peek() == token::T_BLANK) return variables_.blankNodeTerm(take());
  return parseVariable();
}

term_t SparqlParser::parseLiteral() {
  switch (peek()) {
    case token::T_INTEGER:
      // A number token has no sign; in an expression the minus is an operator that parseUnary()
      // takes.
      return bareLiteral(take(), wellKnown.xsdInteger, ORLAX_XSD_INTEGER);
    case token::T_DOUBLE:
      return bareLiteral(take(), wellKnown.xsdDouble, ORLAX_XSD_DOUBLE);
    case token::kTrue:
    case token::kFalse:
      return bareLiteral(take(), wellKnown.xsdBoolean, ORLAX_XSD_BOOLEAN);
    default:
      return parseRdfLiteral();
  }
}

term_t SparqlParser::parseRdfLiteral() {
  Spelling spelling;
  // Holds for a plain string and also for one with a language tag; only "^^" replaces it.
  ResourceRef datatype = wellKnown.xsdString;
  spelling.text = expect(token::T_STRING);
  if (peek() == token::T_LANGTAG) {
    // Lower case makes "chat"@FR and "chat"@fr the same literal.
    spelling.language = asciiLower(take());
  } else if (accept(token::kCarets)) {
    spelling.datatype = parseIriText();
    datatype = findResource(spelling.datatype);
  }
  return literalTerm(std::move(spelling), datatype);
}

}  // namespace orlax
