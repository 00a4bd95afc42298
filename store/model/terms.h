// Finding and creating the terms that triples are made of.
//
// - A URI or a literal has one record in the store, which is never freed. Blank nodes belong to a
//   graph (blank_nodes.h).
// - Finding needs either hold on the store lock and answers an unknown term with the id 0.
//   Creating needs the exclusive hold and belongs to the open transaction.
// - A term whose index key is too long is never found, and creating it is a fatal error.
#pragma once

#include <cstdint>
#include <string_view>

#include "store/model/object.h"

namespace orlax {

// What to do about a term that the store does not hold.
enum class TermMode { kLookUp, kCreate };

ResourceRef findResource(std::string_view uri);
ResourceRef findOrCreateResource(std::string_view uri);
ResourceRef ensureResource(std::string_view namespaceUri, std::string_view localName);

inline ResourceRef resourceOf(std::string_view uri, TermMode mode) {
  return mode == TermMode::kCreate ? findOrCreateResource(uri) : findResource(uri);
}

// rdf:_n, found or created.
ResourceRef containerMemberResource(uint32_t n);

// The term that a lexical form stands for, wherever it was written: a document, a query, an update.
//
// - No datatype means xsd:string, so a caller must not pass on the 0 of a datatype it did not find.
// - xsd:integer, xsd:double, xsd:boolean and xsd:dateTime give native values, read leniently, and
//   never touch the store. An integer beyond 32 bits is the xsd:decimal with the same digits.
// - Any other literal is a record, with its language tag in lower case. When that is only looked
//   up and missing, the result has its datatype alone (DBobject::isUnknownLiteral).
DBobject makeLiteralTerm(std::string_view text, ResourceRef datatype, std::string_view language,
                         TermMode mode);

// Records the usual namespaces, finds or creates the well-known resources and sets `wellKnown`.
// The caller commits: a rollback would leave the ids of a new store dangling.
void installWellKnownResources();

}  // namespace orlax
