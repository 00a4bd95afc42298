// The names of graphs and rule sets.
//
// A name is a URI, resolved against the store's base and otherwise exactly as given: "g#a" and
// "g#b" are two names. A look-up tries the name itself and then its other spellings, those that
// differ by an empty path ("http://ex.org", "http://ex.org/") or an empty fragment ("g", "g#").
#pragma once

#include <string>
#include <string_view>

#include "store/engine/btree.h"

namespace orlax {

// The empty URI names the base itself.
std::string resolveName(std::string_view uri);

// The id that the index holds for the name, or 0.
oid_t findByName(dbRef<dbBtree> index, std::string_view uri);

}  // namespace orlax
