/*
 * Maps namespace URIs to prefixes for Lua. The readers copy what they need out of the store within
 * a ReadTransaction, which has ended before a result is pushed to Lua.
 */
#include <optional>
#include <vector>

#include "frontends/lua/functions.h"
#include "frontends/transaction.h"
#include "store/model/namespaces.h"

namespace orlax {
namespace {

std::optional<mystring> readPrefix(std::string_view uri) {
  ReadTransaction transaction;
  const NamespaceRef id = findNamespaceByUri(uri);
  if (!id) return std::nullopt;
  return loadNamespace(id).prefix;
}

std::vector<DBnspace> readNamespaces() {
  ReadTransaction transaction;
  std::vector<DBnspace> namespaces;
  for (NamespaceRef id : listNamespaces()) namespaces.push_back(loadNamespace(id));
  return namespaces;
}

}  // namespace

int nspacePrefix(LuaCall& call) {
  const std::optional<mystring> prefix = readPrefix(call.string(1));
  return prefix ? call.results(prefix->view()) : call.results(nullptr);
}

// Both arguments are read before the transaction starts, so a wrong one raises its error without
// the write hold. Lookup and change share one transaction: a known URI gets the new prefix, an
// unknown one a new entry.
int nspaceSet(LuaCall& call) {
  const std::string_view uri = call.string(1);
  const std::string_view prefix = call.string(2);
  WriteTransaction transaction;
  if (NamespaceRef id = findNamespaceByUri(uri)) {
    setNamespacePrefix(id, prefix);
  } else {
    createNamespace(uri, prefix);
  }
  transaction.commit();
  return 0;
}

int nspaceList(LuaCall& call) {
  const std::vector<DBnspace> namespaces = readNamespaces();
  call.pushTable(0, int(namespaces.size()));
  for (const DBnspace& space : namespaces) call.setField(space.uri, space.prefix);
  return 1;
}

}  // namespace orlax
