// Statements, and the terms that hold statements.
#include "formats/turtle/turtle_interpret.h"

#include "store/support/error_text.h"

namespace orlax {

bool CTurtleInterpret::parseDocument() { return parse(&CTurtleInterpret::document); }

// Turns every exception into a message and false. Triples applied before the error are not taken
// back here. A text that was read to its end still gives false if a token was skipped on the way.
bool CTurtleInterpret::parse(void (CTurtleInterpret::*startRule)()) {
  try {
    (this->*startRule)();
    return !tokens_.skippedAny();
  } catch (...) {
    messages_ << "error al line: " << tokens_.line() << "  " << currentErrorText() << '\n';
    return false;
  }
}

// document: (directive '.' | subject predicateObjectList '.')*
void CTurtleInterpret::document() {
  constexpr TokenSet kStart = kDirectiveStart | kResourceStart | kBlankNodeStart;
  constexpr TokenSet kFollow = kStart | kDot;
  while (tokens_.at(kStart, kEnd)) {
    if (kDirectiveStart.has(tokens_.token())) {
      directive(kFollow);
    } else {
      // The subject is read in full first, so the triples inside a bracketed subject are applied
      // before those about it.
      predicateObjectList(subject(kFollow | kObjectStart | kComma | kSemicolon), kFollow);
    }
    tokens_.expect(kDot, kStart);
  }
}

// directive: '@prefix' (prefixName | ':') uri | '@base' uri
void CTurtleInterpret::directive(TokenSet follow) {
  const bool isPrefix = tokens_.token() == kPrefix;
  tokens_.nextTurtleToken();
  std::string_view prefix;
  if (isPrefix) {
    if (!tokens_.at(kPrefixName | kColon, follow | kUri)) tokens_.expected(kPrefixName);
    // Cuts off the colon that ends both tokens: "ex:" gives "ex" and ":" gives the empty prefix.
    prefix = tokens_.text().substr(0, tokens_.text().size() - 1);
    tokens_.nextTurtleToken();
  }
  // Checks without reading on, because uriText() needs the token that is still current.
  tokens_.require(kUri, follow);
  if (isPrefix) {
    declarePrefix(prefix, uriText());
  } else {
    setBase(uriParse(uriText()));
  }
  tokens_.nextTurtleToken();
}

// predicateObjectList: verb object (',' object)* (';' predicateObjectList)?
void CTurtleInterpret::predicateObjectList(ResourceRef subject, TokenSet follow) {
  const TokenSet afterObject = follow | kComma | kSemicolon;
  do {
    const ResourceRef predicate = verb(afterObject | kObjectStart);
    do {
      // Each triple is applied as soon as its object is read. "s p a, b; q c" gives (s p a), (s p
      // b) and (s q c).
      applyTriple(subject, predicate, object(afterObject));
    } while (tokens_.accept(kComma, afterObject));
  } while (tokens_.accept(kSemicolon, follow));
}

ResourceRef CTurtleInterpret::subject(TokenSet follow) {
  return kBlankNodeStart.has(tokens_.token()) ? blankNodeTerm(follow) : resource(follow);
}

// blankNode: '_:' name | propertyList | collection
ResourceRef CTurtleInterpret::blankNodeTerm(TokenSet follow) {
  if (ruleSet_) refuseBlankNode();
  if (nesting_ == kMaxNesting) tokens_.turtleSemanticError("nesting too deep");
  // Kept aside because the next call replaces the current token.
  const TurtleToken opening = tokens_.token();
  tokens_.nextTurtleToken();
  if (opening == kNodeId) {
    tokens_.require(kName, follow);
    const ResourceRef node = blankNode(tokens_.text());
    tokens_.nextTurtleToken();
    return node;
  }
  ++nesting_;
  const ResourceRef node = opening == kOpenBracket ? propertyList(follow) : collection(follow);
  // A throw skips this, which does no harm: it ends the parse, and a reader serves one text.
  --nesting_;
  return node;
}

// propertyList: '[' predicateObjectList? ']', from after the bracket
ResourceRef CTurtleInterpret::propertyList(TokenSet follow) {
  // The node exists before its contents are read, since it is their subject. An empty pair of
  // brackets yields the node and no triple.
  const ResourceRef node = newBlankNode();
  const TokenSet afterList = follow | kCloseBracket;
  if (tokens_.at(kVerbStart, afterList)) predicateObjectList(node, afterList);
  tokens_.expect(kCloseBracket, follow);
  return node;
}

// collection: '(' object* ')', from after the parenthesis
ResourceRef CTurtleInterpret::collection(TokenSet follow) {
  // For (a b) with cells c1 and c2 the triples are (c1 first a), (c1 rest c2), (c2 first b) and
  // (c2 rest nil), and c1 is returned. An empty collection returns rdfNil and applies nothing.
  const TokenSet afterItem = follow | kObjectStart | kCloseParen;
  ResourceRef first = wellKnown.rdfNil;
  std::optional<ResourceRef> last;
  while (tokens_.at(kObjectStart, afterItem)) {
    const DBobject item = object(afterItem);
    const ResourceRef cell = newBlankNode();
    // The link to a new cell can only be written now, when the previous cell's successor is known.
    if (last) {
      applyTriple(*last, wellKnown.rdfRest, DBobject::ofResource(cell));
    } else {
      first = cell;
    }
    applyTriple(cell, wellKnown.rdfFirst, item);
    last = cell;
  }
  tokens_.expect(kCloseParen, follow);
  if (last) applyTriple(*last, wellKnown.rdfRest, DBobject::ofResource(wellKnown.rdfNil));
  return first;
}

}  // namespace orlax
