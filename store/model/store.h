// The one store of the process: the engine, its lock, and the root of the RDF model.
//
// The model's operations all work on this store, which must be open. They take no lock and do not
// commit: the front end holds the lock, shared to read and exclusive to write, and ends the
// transaction. They fail by throwing a mystring or a std::exception, such as dbException.
#pragma once

#include <cstdint>
#include <string>

#include "store/engine/btree.h"
#include "store/engine/database.h"
#include "store/engine/monitor.h"
#include "store/model/tables.h"
#include "store/support/uri.h"

namespace orlax {

struct DBgraph;

// The root record. It never changes once the store is created.
struct DBroot {
  dbRef<dbBtree> graphIndex;     // URI -> graph
  dbRef<dbBtree> resourceIndex;  // resource key -> resource
  dbRef<dbBtree> literalIndex;   // literal key -> literal
  dbRef<dbBtree> nspaceIndex;    // URI -> namespace
  dbRef<dbBtree> rulesIndex;     // URI -> rule set
  dbRef<dbBtree> prefixIndex;    // prefix -> namespace
  dbRef<DBgraph> defaultGraph;
  std::string baseUri;  // absolute; also the URI of the default graph
};

class dbSubSql : public dbDatabase, public dbMonitor {
 public:
  // Rolls back, then reports on standard error.
  void handleError(int errClass, const char* message, const char* detail) override;

  // Set by openStore; of no meaning while the store is closed.
  std::string filePath;
  TableIds tables;
  DBroot root;
  CParsedUri parsedBase;
};

// Its destruction does not close the store. A static object that calls this in its constructor is
// destroyed first, and may.
inline dbSubSql& theStore() {
  static dbSubSql store;
  return store;
}

struct COpenParams {
  dbSettings settings;
  std::string fileName;     // "@" and a path names a description of segments
  std::string defaultUri;   // the base of a new store; when empty, it is made from the host's name
  std::string initFile;     // for the front ends
  uint32_t attributes = 0;  // dbFile's
};

// Opens the closed store, or creates and commits a new one; theStore().close() closes it again.
//
// False, after a report, when the file does not open or a new store's base is not absolute. A
// damaged root is thrown as the mystring "root inconsistence". After any failure the store is
// closed.
bool openStore(const COpenParams& params);

}  // namespace orlax
