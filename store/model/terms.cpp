/*
 * Turns URIs and lexical forms into ids or native values. A term to be created goes through a
 * cache, then the index, and only then becomes a new record with its index entry; a lookup goes
 * straight to the index. Resource keys abbreviate common beginnings, while a literal's key is its
 * whole record.
 */
#include "store/model/terms.h"

#include <string>

#include "store/model/indexes.h"
#include "store/model/namespace_uris.h"
#include "store/model/record_buffer.h"
#include "store/model/term_cache.h"
#include "store/support/date_time.h"
#include "store/support/numbers.h"
#include "store/support/text.h"

namespace orlax {
namespace {

TermCache recentResources;  // by URI
TermCache recentLiterals;   // by key

// What the first byte of a resource key stands for.
enum class KeyPrefix : char { kNothing = 2, kBase = 3, kHttp = 4, kWww = 5, kW3 = 6 };

// Takes the beginning that a key abbreviates off the URI.
KeyPrefix takeKeyPrefix(std::string_view& uri) {
  auto take = [&uri](std::string_view prefix) {
    bool matches = uri.starts_with(prefix);
    if (matches) uri.remove_prefix(prefix.size());
    return matches;
  };
  constexpr std::string_view kHttp = "http://";
  const std::string& base = theStore().root.baseUri;
  // The store's own base is tried before the general prefixes, and only for a URI that goes on
  // after it. Keys therefore depend on baseUri: under another base, a lookup would miss the URIs
  // stored with this prefix.
  if (uri.starts_with(kHttp) && uri.size() > base.size() && take(base)) return KeyPrefix::kBase;
  if (!take(kHttp)) return KeyPrefix::kNothing;
  if (!take("www.")) return KeyPrefix::kHttp;
  return take("w3.org/") ? KeyPrefix::kW3 : KeyPrefix::kWww;
}

void encodeResourceKey(std::string_view uri, CRecordBuffer& key) {
  // The signed comparison also catches bytes from 0x80 up, which turn negative. Such a URI, an
  // empty one and the text of a blank node, which begins with 1, are stored as keys without a
  // prefix byte.
  bool isOwnKey = uri.empty() || int8_t(uri.front()) <= int8_t(KeyPrefix::kW3);
  if (!isOwnKey) key.appendRaw(recordBytes(takeKeyPrefix(uri)));
  key.appendRaw(uri);
}

ResourceRef createResource(std::string_view uri, std::string_view key) {
  CRecordBuffer record(theStore().tables.resource);
  // The record keeps the whole URI; only the index key is shortened, so reading a term needs no
  // decoding.
  record.appendBytes(uri);
  ResourceRef resource{record.storeRecord()};
  enterInIndex(theStore().root.resourceIndex, key, resource);
  return resource;
}

LiteralRef findLiteral(std::string_view key) {
  return findInIndex<DBliteral>(theStore().root.literalIndex, key);
}

// The key of a literal is the fields of its record.
LiteralRef createLiteral(std::string_view key) {
  CRecordBuffer record(theStore().tables.literal);
  record.appendRaw(key);
  LiteralRef literal{record.storeRecord()};
  enterInIndex(theStore().root.literalIndex, key, literal);
  return literal;
}

LiteralRef findOrInsertLiteral(std::string_view key) {
  return {recentLiterals.get(key, [key] {
    LiteralRef literal = findLiteral(key);
    return (literal ? literal : createLiteral(key)).oid;
  })};
}

DBobject recordedLiteral(std::string_view text, ResourceRef datatype, std::string_view language,
                         TermMode mode) {
  CRecordBuffer key;
  // This order of fields is also the record format, because createLiteral stores the key
  // unchanged.
  key.appendBytes(text);
  key.appendReference(datatype);
  key.appendBytes(asciiLower(language));
  bool create = mode == TermMode::kCreate;
  // A lookup bypasses the cache, since its caller may hold the store lock only shared.
  return DBobject::ofLiteral(create ? findOrInsertLiteral(key.bytes()) : findLiteral(key.bytes()),
                             datatype);
}

// The sign and the digits of a text that begins, perhaps after blanks, with an integer.
std::string_view integerSpelling(std::string_view text) {
  text.remove_prefix(text.find_first_of("+-0123456789"));
  // The search starts at 1 to step over a sign: " +3000000000x" gives "+3000000000".
  return text.substr(0, text.find_first_not_of("0123456789", 1));
}

}  // namespace

ResourceRef findResource(std::string_view uri) {
  CRecordBuffer key;
  encodeResourceKey(uri, key);
  return findInIndex<DBresource>(theStore().root.resourceIndex, key.bytes());
}

ResourceRef findOrCreateResource(std::string_view uri) {
  // The cache is asked by the plain URI, so a hit also saves encoding the key.
  return {recentResources.get(uri, [uri] {
    CRecordBuffer key;
    encodeResourceKey(uri, key);
    auto resource = findInIndex<DBresource>(theStore().root.resourceIndex, key.bytes());
    return (resource ? resource : createResource(uri, key.bytes())).oid;
  })};
}

ResourceRef ensureResource(std::string_view namespaceUri, std::string_view localName) {
  CRecordBuffer uri;
  uri.appendRaw(namespaceUri);
  uri.appendRaw(localName);
  return findOrCreateResource(uri.bytes());
}

ResourceRef containerMemberResource(uint32_t n) {
  return ensureResource(kRdfNamespace, "_" + std::to_string(n));
}

DBobject makeLiteralTerm(std::string_view text, ResourceRef datatype, std::string_view language,
                         TermMode mode) {
  // Done before the key is built, so a literal without a datatype and one marked xsd:string share
  // a record.
  if (!datatype) datatype = wellKnown.xsdString;
  if (datatype == wellKnown.xsdInteger) {
    if (auto value = leadingInteger(text)) return DBobject::ofInteger(*value);
    // Unlike the native values, this one obeys `mode` and may come back as an unknown literal.
    return recordedLiteral(integerSpelling(text), wellKnown.xsdDecimal, {}, mode);
  }
  if (datatype == wellKnown.xsdDouble) return DBobject::ofDouble(leadingDouble(text));
  // Exactly these two spellings are true; "TRUE" or " true" gives false.
  if (datatype == wellKnown.xsdBoolean) return DBobject::ofBoolean(text == "true" || text == "1");
  if (datatype == wellKnown.xsdDateTime) return DBobject::ofDateTime(parseDateTime(text));
  return recordedLiteral(text, datatype, language, mode);
}

}  // namespace orlax
