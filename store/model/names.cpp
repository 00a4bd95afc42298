/*
 * Turns a URI into a full name and looks that name up in an index, first as it stands and then in
 * up to three other spellings. The tries share one set of parsed parts and change it in place, so
 * each builds on the one before.
 */
#include "store/model/names.h"

#include <optional>

#include "store/model/store.h"
#include "store/support/uri.h"

namespace orlax {
namespace {

// Switches a part between its two ways of being empty; false when it is not empty.
bool respell(std::optional<std::string>& part, std::string_view empty) {
  if (!part) {
    part = empty;
  } else if (*part == empty) {
    part.reset();
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string resolveName(std::string_view uri) {
  const dbSubSql& store = theStore();
  return uri.empty() ? store.root.baseUri : resolveDocumentReference(uri, store.parsedBase);
}

oid_t findByName(dbRef<dbBtree> index, std::string_view uri) {
  std::string name = resolveName(uri);
  if (auto id = dbBtree::find(theStore(), index, name)) return *id;

  CParsedUri parts = uriParseRaw(name);
  auto find = [&] { return dbBtree::find(theStore(), index, composeUriFromParts(parts)); };
  std::optional<oid_t> id;
  if (respell(parts.fragment, "")) id = find();
  if (!id && parts.authority && respell(parts.path, "/")) {
    id = find();
    if (!id && respell(parts.fragment, "")) id = find();
  }
  return id.value_or(0);
}

}  // namespace orlax
