// The terms of a triple, exactly as the index keys hold them.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "store/engine/db_ref.h"

namespace orlax {

struct DBresource;
struct DBliteral;

using ResourceRef = dbRef<DBresource>;
using LiteralRef = dbRef<DBliteral>;

// The resources that the system itself refers to; set whenever a store is opened for use.
struct WellKnownResources {
  ResourceRef rdfType, rdfSeq, rdfBag, rdfAlt, rdfXMLLiteral, rdfFirst, rdfRest, rdfNil;
  ResourceRef rdfStatement, rdfSubject, rdfPredicate, rdfObject;
  ResourceRef rdfsLabel, rdfsComment;
  ResourceRef xsdBoolean, xsdInteger, xsdDecimal, xsdDouble, xsdDateTime, xsdString;
};
inline WellKnownResources wellKnown;

// Any term: a resource, a literal that has a record, or a native value (xsd:integer, xsd:double,
// xsd:boolean, xsd:dateTime). Unused bytes are zero, so equal terms are equal bytes, and the
// all-zero object is no term at all.
struct DBobject {
  oid_t oid = 0;         // the resource or literal record; 0 for a native value
  ResourceRef datatype;  // none for a resource
  uint64_t payload = 0;

  static DBobject ofResource(ResourceRef resource) { return {resource.oid, {}, 0}; }
  static DBobject ofLiteral(LiteralRef literal, ResourceRef type) { return {literal.oid, type, 0}; }
  static DBobject ofInteger(int32_t value) { return {0, wellKnown.xsdInteger, uint32_t(value)}; }
  static DBobject ofBoolean(bool value) { return {0, wellKnown.xsdBoolean, value}; }
  static DBobject ofDouble(double value) {
    return {0, wellKnown.xsdDouble, std::bit_cast<uint64_t>(value)};
  }
  // Nothing stands for a text that was no date.
  static DBobject ofDateTime(std::optional<int64_t> seconds) {
    return {0, wellKnown.xsdDateTime,
            seconds == -1 ? kLastSecondOf1969 : uint64_t(seconds.value_or(-1))};
  }

  bool empty() const { return !oid && !datatype; }
  bool isResource() const { return oid && !datatype; }
  bool isLiteral() const { return bool(datatype); }
  bool isNative() const {
    return datatype == wellKnown.xsdInteger || datatype == wellKnown.xsdDouble ||
           datatype == wellKnown.xsdBoolean || datatype == wellKnown.xsdDateTime;
  }
  // A literal that was looked up and has no record: it is in no triple.
  bool isUnknownLiteral() const { return !oid && datatype && !isNative(); }

  ResourceRef resource() const { return {oid}; }
  LiteralRef literal() const { return {oid}; }
  int32_t integer() const { return int32_t(payload); }
  double real() const { return std::bit_cast<double>(payload); }
  bool boolean() const { return uint8_t(payload) != 0; }
  int64_t dateTime() const { return payload == kLastSecondOf1969 ? -1 : int64_t(payload); }

  friend bool operator==(const DBobject&, const DBobject&) = default;

  // In the file -1 means "invalid date", so the instant -1 needs a payload of its own.
  static constexpr uint64_t kLastSecondOf1969 = uint64_t(1) << 63;
};
static_assert(sizeof(DBobject) == 16 && std::endian::native == std::endian::little);

struct DBtripleKey {
  ResourceRef subject;
  ResourceRef predicate;
  DBobject object;

  friend bool operator==(const DBtripleKey&, const DBtripleKey&) = default;
};
static_assert(sizeof(DBtripleKey) == 24);

// The lexical form of a native value: digits, "%.10g", "true" or "false", or the date text.
std::string nativeText(const DBobject& value);

}  // namespace orlax
