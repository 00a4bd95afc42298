/*
 * Opens the process's store and brings its model to a usable state. The tables are registered
 * first, because reading or writing the root record needs their ids; then the root is loaded, or
 * created in a new store, and the result is committed. If that fails, the transaction is rolled
 * back and the store closed.
 */
#include "store/model/store.h"

#include <array>
#include <cstdio>

#include "platform/host.h"
#include "store/model/field_reader.h"
#include "store/model/graph.h"
#include "store/model/record_buffer.h"
#include "store/support/error_text.h"
#include "store/support/text.h"

namespace orlax {
namespace {

// In the order of the record.
std::array<dbRef<dbBtree>*, 6> indexesOf(DBroot& root) {
  // Hands out pointers into the root, so that createRoot and loadRoot go through the same list and
  // cannot disagree on the order.
  return {&root.graphIndex,  &root.resourceIndex, &root.literalIndex,
          &root.nspaceIndex, &root.rulesIndex,    &root.prefixIndex};
}

bool createRoot(dbSubSql& store, std::string baseUri) {
  if (baseUri.empty()) baseUri = concat("http://", hostName(), "/");
  if (isRelativeUri(baseUri)) {
    std::puts("error: defaultURI must be absolute");
    return false;
  }
  if (!baseUri.ends_with('/') && !baseUri.ends_with('#')) baseUri += '/';
  store.root.baseUri = baseUri;
  store.parsedBase = uriParse(baseUri);

  CRecordBuffer record(store.tables.root);
  for (dbRef<dbBtree>* index : indexesOf(store.root)) {
    *index = dbBtree::create(store, /*unique=*/true);
    record.appendReference(*index);
  }
  DBgraph defaultGraph;
  defaultGraph.uri = baseUri;
  store.root.defaultGraph = createGraphRecord(defaultGraph);
  record.appendReference(store.root.defaultGraph);
  record.appendBytes(baseUri);
  // A root object is how openModel recognizes an existing store, so it is set only once the record
  // is complete.
  store.setRootObject(record.storeRecord());
  return true;
}

// Expects the fields as createRoot appends them: six index references, the default graph, the base
// URI. A wrong kind, a zero reference or a relative base is rejected.
void loadRoot(dbSubSql& store) {
  DBfieldReader record(store.rootObject(), store.tables.root);
  auto require = [](bool holds) {
    if (!holds) throwText("root inconsistence");
  };
  auto nextReference = [&] {
    require(record.next() && record.kind() == DBfieldTag::kReference && record.value() != 0);
    return oid_t(record.value());
  };
  for (dbRef<dbBtree>* index : indexesOf(store.root)) index->oid = nextReference();
  store.root.defaultGraph.oid = nextReference();
  require(record.next() && record.kind() == DBfieldTag::kBytes && !isRelativeUri(record.bytes()));
  store.root.baseUri = record.bytes();
  store.parsedBase = uriParse(store.root.baseUri);
}

bool openModel(dbSubSql& store, const COpenParams& params) {
  store.tables = registerTables(store);
  if (store.rootObject()) {
    loadRoot(store);
  } else if (!createRoot(store, params.defaultUri)) {
    return false;
  }
  // Needed for an existing store too, since registerTables may have added a table to it.
  store.commit();
  return true;
}

void abandon(dbSubSql& store) {
  store.rollback();
  store.close();
}

}  // namespace

void dbSubSql::handleError(int errClass, const char* message, const char* detail) {
  dbDatabase::handleError(errClass, message, detail);
  std::fprintf(stderr, "Error %d: %s\n", errClass, message ? message : "");
  if (detail) std::fprintf(stderr, "%s\n", detail);
  // In a host, standard error may have a buffer (it has one in httpd's children), which would keep
  // the message from the log until the process ends, or lose it if it is killed.
  std::fflush(stderr);
}

bool openStore(const COpenParams& params) {
  dbSubSql& store = theStore();
  store.settings = params.settings;
  store.filePath = params.fileName;
  // Nothing has been changed at this point, so there is nothing to roll back.
  if (!store.open(params.fileName, params.attributes)) return false;
  try {
    if (openModel(store, params)) return true;
  } catch (...) {
    // Runs before the exception travels on, so the caller never gets it with the store still open.
    abandon(store);
    throw;
  }
  abandon(store);
  return false;
}

}  // namespace orlax
