// The tables of the model. Every record begins with the id of its table's descriptor, which holds
// nothing but the table's name; the descriptors form a chain from the engine's tableList.
#pragma once

#include "store/engine/database.h"

namespace orlax {

struct TableIds {
  oid_t root = 0, graph = 0, resource = 0, literal = 0, triplet = 0, nspace = 0, rules = 0;
};

// Finds the descriptors, and creates those that are missing.
TableIds registerTables(dbDatabase& db);

}  // namespace orlax
