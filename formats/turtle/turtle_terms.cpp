// The resources and literals that documents and rules share.
#include "formats/turtle/turtle_interpret.h"
#include "store/support/escapes.h"
#include "store/support/text.h"

namespace orlax {
namespace {

// The current token's text as it is meant, which is in `buffer` if it had escapes.
std::string_view decodedText(const TokenStream& tokens, std::string& buffer,
                             void (*decode)(std::string&, std::string_view)) {
  // Without a backslash nothing is copied and the view into the source is returned. Otherwise the
  // result lasts only until the same buffer is decoded into again.
  if (tokens.text().find('\\') == std::string_view::npos) return tokens.text();
  buffer.clear();
  try {
    decode(buffer, tokens.text());
  } catch (const EscapeError& error) {
    // The error is told for the current token, so callers decode before they move on.
    tokens.turtleSemanticError(error.what());
  }
  return buffer;
}

}  // namespace

// verb: 'a' | resource
ResourceRef CTurtleInterpret::verb(TokenSet follow) {
  if (!tokens_.at(kName, follow | kVerbStart)) return resource(follow);
  // The one bare name that can be a verb is 'a', short for rdf:type.
  if (tokens_.text() != "a") tokens_.turtleSemanticError("invalid predicate");
  tokens_.nextTurtleToken();
  return wellKnown.rdfType;
}

// object: literal | blankNode | resource
DBobject CTurtleInterpret::object(TokenSet follow) {
  if (tokens_.at(kLiteralStart, follow | kObjectStart)) return literalTerm(follow);
  return DBobject::ofResource(subject(follow));
}

// resource: uri | prefixedName
ResourceRef CTurtleInterpret::resource(TokenSet follow) {
  if (!tokens_.at(kResourceStart, follow)) tokens_.expected(kUri);
  // The token must be resolved before the next line moves on, since both branches read its text.
  const ResourceRef named = tokens_.token() == kUri ? resolveResource(uriText()) : prefixedName();
  tokens_.nextTurtleToken();
  return named;
}

// A kLocalName has lost its colon already and belongs to the empty prefix. Other tokens are split
// at the first colon: "ex:abc" gives "ex", and dropping 2 + 1 characters leaves "abc".
ResourceRef CTurtleInterpret::prefixedName() {
  std::string_view prefix, localName = tokens_.text();
  if (tokens_.token() != kLocalName) {
    prefix = localName.substr(0, localName.find(':'));
    localName.remove_prefix(prefix.size() + 1);
  }
  const std::optional<ResourceRef> named = resolvePrefixedName(prefix, localName);
  // Only a missing value means an unknown prefix. The reference inside may itself be empty, which
  // stringLiteral allows for.
  if (!named) tokens_.turtleSemanticError("unknown prefix");
  return *named;
}

// literal: stringLiteral | '-'? (integer | double | decimal) | 'true' | 'false'
DBobject CTurtleInterpret::literalTerm(TokenSet follow) {
  if (tokens_.token() == kString) return stringLiteral(follow);
  DBobject value;
  if (tokens_.token() == kName) {
    const bool isTrue = tokens_.text() == "true";
    if (!isTrue && tokens_.text() != "false") tokens_.turtleSemanticError("invalid literal");
    value = DBobject::ofBoolean(isTrue);
  } else if (tokens_.token() == kMinus) {
    // The lexer gives numbers no sign, so "-1.5" comes as kMinus and the kDecimal "1.5", and is
    // joined again here.
    tokens_.nextTurtleToken();
    if (!tokens_.at(kNumber, follow)) tokens_.expected(kInteger);
    value = number(concat("-", tokens_.text()));
  } else {
    value = number(tokens_.text());
  }
  tokens_.nextTurtleToken();
  return value;
}

// stringLiteral: quotedString (language | '^' '^' resource)?
DBobject CTurtleInterpret::stringLiteral(TokenSet follow) {
  // This view must last while a datatype's IRI is decoded further down, which is why strings and
  // IRIs have a buffer each.
  const std::string_view text = decodedText(tokens_, decodedString_, decodeStringEscapes);
  tokens_.nextTurtleToken();
  if (!tokens_.at(kLanguage | kCaret, follow)) return literal(text, wellKnown.xsdString);
  const TurtleToken suffix = tokens_.token();
  const std::string_view language = tokens_.text();
  tokens_.nextTurtleToken();
  if (suffix == kLanguage) return literal(text, wellKnown.xsdString, language);
  // The first '^' was passed above as the suffix, so this is the second one.
  tokens_.expect(kCaret, follow | kResourceStart);
  // In retract mode the datatype may be unknown, and then so is the literal.
  const ResourceRef datatype = resource(follow);
  return datatype ? literal(text, datatype) : DBobject{};
}

// The datatype comes from the current token and not from `text`, so this must run before the token
// is passed: 7 is an integer, 1e3 a double and 1.5 a decimal.
DBobject CTurtleInterpret::number(std::string_view text) {
  if (tokens_.token() == kInteger) return literal(text, wellKnown.xsdInteger);
  return literal(text, tokens_.token() == kDouble ? wellKnown.xsdDouble : wellKnown.xsdDecimal);
}

std::string_view CTurtleInterpret::uriText() {
  return decodedText(tokens_, decodedUri_, decodeIriEscapes);
}

}  // namespace orlax
