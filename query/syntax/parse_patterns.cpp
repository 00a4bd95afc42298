// Groups, templates and the triples in them.

#include <iterator>

#include "query/syntax/parser.h"
#include "store/model/namespace_uris.h"

namespace orlax {
namespace {

// Has to match the branches of parseGroupElement(), where "{" is the one left for the last.
constexpr TokenSet kStartsGroupElement = {token::kFilter, token::kOptional, token::kGraph, '{'};

// Fills in both the resource and the full IRI, as parseIriRef() does for an IRI in the text.
resTerm_t rdfTerm(ResourceRef resource, std::string_view localName) {
  resTerm_t term;
  term.value = DBobject::ofResource(resource);
  term.spelling.text.append(kRdfNamespace).append(localName);
  return term;
}

}  // namespace

void SparqlParser::parseWhereClause(groupGraph_t& where) {
  accept(token::kWhere);
  parseGroup(where);
}

void SparqlParser::parseConstructTemplate(tBlock_t& block) {
  static constexpr TokenSet kAwaited = kStartsTriples | TokenSet{'.', '}'};
  Awaiting awaiting(*this, kAwaited);
  expect('{');
  parseTriplesBlock(block);
  expect('}');
}

void SparqlParser::parseGroup(tBlock_t& block) {
  static constexpr TokenSet kAwaited = kStartsTriples | kStartsGroupElement | TokenSet{'.', '}'};
  Awaiting awaiting(*this, kAwaited);
  Nested nested(*this);
  expect('{');
  parseTriplesBlock(block);
  // The dot after an element may be left out, and triples may follow in either case.
  while (at(kStartsGroupElement)) {
    parseGroupElement(block);
    accept('.');
    parseTriplesBlock(block);
  }
  expect('}');
}

void SparqlParser::parseGroupElement(tBlock_t& block) {
  if (accept(token::kFilter)) {
    block.children.push_back(parseConstraint());
  } else if (accept(token::kOptional)) {
    parseGroup(block.add<patOptional_t>());
  } else if (accept(token::kGraph)) {
    parseGroup(block.add<patGraph_t>(parseVarOrIriRef()));
  } else {
    parseGroupOrUnion(block);
  }
}

// A group that is no alternative opens no scope: its patterns join the block.
void SparqlParser::parseGroupOrUnion(tBlock_t& block) {
  static constexpr TokenSet kAwaited = {token::kUnion};
  Awaiting awaiting(*this, kAwaited);
  // Whether the group is an alternative shows only after its "}", so it is parsed into a block of
  // its own first. Without UNION its children move over, and a FILTER among them then belongs to
  // the outer block.
  auto first = std::make_unique<tBlock_t>();
  parseGroup(*first);
  if (peek() != token::kUnion) {
    std::move(first->children.begin(), first->children.end(), std::back_inserter(block.children));
    return;
  }
  auto& alternatives = block.add<tBlock_t>(pattern_t::Kind::kUnion);
  alternatives.children.push_back(std::move(first));
  while (accept(token::kUnion)) parseGroup(alternatives.add<tBlock_t>());
}

void SparqlParser::parseTriplesBlock(tBlock_t& block) {
  while (at(kStartsTriples)) {
    // Must be asked before parseGraphNode() takes the token. A subject outside kStartsNode needs a
    // property list, while a node in brackets may stand alone, having made its own triples.
    bool needsProperties = !at(kStartsNode);
    resTerm_t subject = parseGraphNode(block);
    if (needsProperties || at(kStartsVerb)) parsePropertyList(block, subject);
    if (!accept('.')) return;
  }
}

void SparqlParser::parsePropertyList(tBlock_t& block, const resTerm_t& subject) {
  static constexpr TokenSet kAwaited = kStartsGraphNode | TokenSet{',', ';'};
  Awaiting awaiting(*this, kAwaited);
  for (bool more = true; more;) {
    resTerm_t verb = accept(token::kA) ? rdfTerm(wellKnown.rdfType, "type") : parseVarOrIriRef();
    do {
      // The object is parsed before the triple is added, so the triples inside a nested node come
      // first: ?s ?p [ ?q ?r ] adds the inner one and then the outer one.
      block.addTriple(subject, verb, parseGraphNode(block));
    } while (accept(','));
    // Only a verb after a semicolon starts another round, so repeated semicolons and one at the
    // end are accepted.
    more = false;
    while (!more && accept(';')) more = at(kStartsVerb);
  }
}

// A bracketed node adds its triples to the block and returns the term that stands for it.
term_t SparqlParser::parseGraphNode(tBlock_t& block) {
  if (accept('[')) return parseBlankNodePropertyList(block);
  if (accept('(')) return parseCollection(block);
  if (accept(token::kNil)) return rdfTerm(wellKnown.rdfNil, "nil");
  return at(kStartsLiteral) ? parseLiteral() : parseVarOrIriRef();
}

resTerm_t SparqlParser::parseBlankNodePropertyList(tBlock_t& block) {
  static constexpr TokenSet kAwaited = {']'};
  Awaiting awaiting(*this, kAwaited);
  Nested nested(*this);
  resTerm_t node = variables_.newBlankNodeTerm();
  if (at(kStartsVerb)) parsePropertyList(block, node);
  expect(']');
  return node;
}

// Makes one blank node for each item, linked by rest: (1 2) gives n1 first 1, n1 rest n2, n2 first
// 2 and n2 rest nil, and returns n1. An empty list does not come here, as the lexer makes it kNil.
resTerm_t SparqlParser::parseCollection(tBlock_t& block) {
  static constexpr TokenSet kAwaited = kStartsGraphNode | TokenSet{')'};
  Awaiting awaiting(*this, kAwaited);
  Nested nested(*this);
  resTerm_t first, last;
  do {
    term_t item = parseGraphNode(block);
    resTerm_t node = variables_.newBlankNodeTerm();
    // A blank node is a variable here and a fresh term is not, so this is false only for the first
    // item, which has no node to be linked from.
    if (last.isVariable()) {
      block.addTriple(last, rdfTerm(wellKnown.rdfRest, "rest"), node);
    } else {
      first = node;
    }
    block.addTriple(node, rdfTerm(wellKnown.rdfFirst, "first"), std::move(item));
    last = node;
  } while (at(kStartsGraphNode));
  expect(')');
  block.addTriple(last, rdfTerm(wellKnown.rdfRest, "rest"), rdfTerm(wellKnown.rdfNil, "nil"));
  return first;
}

}  // namespace orlax
