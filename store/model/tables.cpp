/*
 * Maps table names to the ids of their descriptors, which the file keeps as a linked list.
 * Registering reads the whole list once and then creates the tables that it lacks, so a new file
 * gets them all and an older one only those missing.
 */
#include "store/model/tables.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "store/support/text.h"

namespace orlax {
namespace {

constexpr oid_t kTableOfDescriptors = 1;

// The start of a descriptor. The name follows, ended by a NUL; whatever comes after is ignored.
struct dbTableDescriptor {
  dbRecordHeader header;
  oid_t next;
};
// 8 bytes of header and 4 for the link, so a name begins at byte 12.
static_assert(sizeof(dbTableDescriptor) == 12);

using TablesByName = std::map<std::string, oid_t, std::less<>>;

TablesByName loadTables(dbDatabase& db) {
  TablesByName tables;
  uint32_t length = 0;
  for (oid_t id = db.tableList(); id != 0;) {
    // Descriptors linked in a ring would otherwise keep the loop running forever.
    if (++length > db.workingRoot().indexUsed) db.damaged();
    dbObjectView view = db.getObject(id);
    dbTableDescriptor descriptor;
    // The search starts after the fixed part, so a record too short for it finds no NUL either and
    // is rejected before the copy below.
    size_t nameEnd = view.bytes().find('\0', sizeof descriptor);
    if (view.header().table != kTableOfDescriptors || nameEnd == std::string_view::npos) {
      db.damaged();
    }
    std::memcpy(&descriptor, view.bytes().data(), sizeof descriptor);
    tables.emplace(view.bytes().substr(sizeof descriptor, nameEnd - sizeof descriptor), id);
    id = descriptor.next;
  }
  return tables;
}

oid_t createTable(dbDatabase& db, std::string_view name) {
  // For "root" this is 12 + 4 + 1 = 17, the last byte being the NUL.
  auto size = uint32_t(sizeof(dbTableDescriptor) + name.size() + 1);
  // The new descriptor links to the current first one and then takes its place at the head of the
  // list.
  dbTableDescriptor descriptor{{kTableOfDescriptors, size}, db.tableList()};
  oid_t id = db.allocateObject(concat(recordBytes(descriptor), name) + '\0');
  db.setTableList(id);
  return id;
}

}  // namespace

TableIds registerTables(dbDatabase& db) {
  TablesByName tables = loadTables(db);
  auto findOrCreateTable = [&](std::string_view name) {
    auto known = tables.find(name);
    // A created table is not added to the map, so each name may be requested only once per call; a
    // second request would create a second table.
    return known != tables.end() ? known->second : createTable(db, name);
  };
  return {.root = findOrCreateTable("root"),
          .graph = findOrCreateTable("graph"),
          .resource = findOrCreateTable("resource"),
          .literal = findOrCreateTable("literal"),
          .triplet = findOrCreateTable("triplet"),
          .nspace = findOrCreateTable("nspace"),
          .rules = findOrCreateTable("rules")};
}

}  // namespace orlax
