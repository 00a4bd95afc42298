#pragma once

#include <compare>
#include <cstdint>

namespace orlax {

// An index into the store's object index; 0 names no object.
using oid_t = uint32_t;

// The id of a stored object of kind T, laid out as the four bytes that the file holds.
template <class T>
struct dbRef {
  oid_t oid = 0;

  explicit operator bool() const { return oid != 0; }
  // NOLINTNEXTLINE(modernize-use-nullptr): it takes the 0 of the generated code for a pointer
  friend auto operator<=>(const dbRef&, const dbRef&) = default;
};

}  // namespace orlax
