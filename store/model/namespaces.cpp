/*
 * Keeps the namespace records together with two indexes over them, one by URI and one by prefix. A
 * record holds the URI and then the prefix, and the functions that write a record also bring the
 * indexes into line, so a change to one has to be matched in the other.
 */
#include "store/model/namespaces.h"

#include "store/model/field_reader.h"
#include "store/model/indexes.h"
#include "store/model/record_buffer.h"

namespace orlax {

NamespaceRef findNamespaceByUri(std::string_view uri) {
  return findInIndex<DBnspace>(theStore().root.nspaceIndex, uri);
}

NamespaceRef findNamespaceByPrefix(std::string_view prefix) {
  return findInIndex<DBnspace>(theStore().root.prefixIndex, prefix);
}

std::vector<NamespaceRef> listNamespaces() {
  return listIndex<DBnspace>(theStore().root.nspaceIndex);
}

DBnspace loadNamespace(NamespaceRef id) {
  DBfieldReader record(id.oid, theStore().tables.nspace);
  // Braced initializers run from left to right, so the two reads follow the order in which the
  // fields were written.
  return {.uri = mystring(record.readText()), .prefix = mystring(record.readText())};
}

NamespaceRef createNamespace(std::string_view uri, std::string_view prefix) {
  dbSubSql& store = theStore();
  CRecordBuffer record(store.tables.nspace);
  record.appendBytes(uri);
  record.appendBytes(prefix);
  NamespaceRef id{record.storeRecord()};
  enterInIndex(store.root.nspaceIndex, uri, id);
  // An empty prefix means none and gets no index entry; setNamespacePrefix relies on the same
  // rule.
  if (!prefix.empty()) enterInIndex(store.root.prefixIndex, prefix, id);
  return id;
}

NamespaceRef ensureNamespace(std::string_view uri, std::string_view prefix) {
  NamespaceRef id = findNamespaceByUri(uri);
  return id ? id : createNamespace(uri, prefix);
}

void setNamespacePrefix(NamespaceRef id, std::string_view prefix) {
  dbSubSql& store = theStore();
  DBnspace old = loadNamespace(id);
  if (old.prefix == prefix) return;
  if (!old.prefix.empty()) removeFromIndex(store.root.prefixIndex, old.prefix, id);
  if (!prefix.empty()) enterInIndex(store.root.prefixIndex, prefix, id);
  // The record is built anew as a whole, so the unchanged URI has to be written back too. The id
  // stays, and with it the entry in the URI index.
  CRecordBuffer record(store.tables.nspace);
  record.appendBytes(old.uri);
  record.appendBytes(prefix);
  record.rewriteRecord(id.oid);
}

}  // namespace orlax
