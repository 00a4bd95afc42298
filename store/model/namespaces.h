// The namespaces that the store has met, each with its usual prefix.
//
// A URI has one record. Several records may carry the same prefix, which then finds the one that
// had it first. URIs and prefixes are compared exactly.
#pragma once

#include <string_view>
#include <vector>

#include "store/engine/db_ref.h"
#include "store/support/mystring.h"

namespace orlax {

struct DBnspace {
  mystring uri;
  mystring prefix;  // empty when there is none
};
using NamespaceRef = dbRef<DBnspace>;

NamespaceRef findNamespaceByUri(std::string_view uri);
NamespaceRef findNamespaceByPrefix(std::string_view prefix);

// Every namespace, in the order of the URIs.
std::vector<NamespaceRef> listNamespaces();

DBnspace loadNamespace(NamespaceRef id);

// The URI must be new to the store.
NamespaceRef createNamespace(std::string_view uri, std::string_view prefix);

// A namespace that is recorded already keeps its prefix.
NamespaceRef ensureNamespace(std::string_view uri, std::string_view prefix);

// Writes nothing when the namespace has that prefix.
void setNamespacePrefix(NamespaceRef id, std::string_view prefix);

}  // namespace orlax
