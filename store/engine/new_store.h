// The first contents of a store file.
#pragma once

#include "store/engine/header_page.h"

namespace orlax {

// The root of an empty store: after the header come two index areas of at least `initIndex`
// entries, then the bitmap. Throws dbOpenFailure if they do not fit into a store.
dbRootRecord newStoreRoot(uint32_t initIndex);

// The file counts as initialised only once all of it is durable. Throws dbOpenFailure.
void writeNewStore(dbFile& file, dbHeaderPage& header, const dbRootRecord& root);

}  // namespace orlax
