// A cursor over the fields of one stored record, which it keeps pinned.
//
// Nothing outside the record is ever read. A record of another table, a field that runs past the
// end and a field that is not of the kind asked for are damage: a fatal error of class 3.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "store/model/field_tag.h"
#include "store/model/store.h"
#include "store/support/mystring.h"

namespace orlax {

class DBfieldReader {
 public:
  DBfieldReader(oid_t id, oid_t table) : view_(theStore().getObject(id)), rest_(view_.bytes()) {
    if (view_.header().table != table) theStore().damaged();
    rest_.remove_prefix(sizeof(dbRecordHeader));
  }

  // Decodes the next field, of whatever kind; false at the end of the record.
  bool next();

  // The field decoded last.
  DBfieldTag kind() const { return kind_; }
  uint64_t value() const { return value_; }
  std::string_view bytes() const { return bytes_; }

  // Each of these takes the next field, which must be of its kind.
  template <class T>
  dbRef<T> readReference() {
    return {oid_t(read(DBfieldTag::kReference))};
  }
  bool readFlag() { return read(DBfieldTag::kByte) != 0; }
  int32_t readInt32() { return int32_t(read(DBfieldTag::kInt32)); }
  // A number of things that the store holds, so neither negative nor near overflowing.
  int32_t readCount() {
    if (read(DBfieldTag::kInt32) > kMaxCount) theStore().damaged();
    return int32_t(value_);
  }
  int64_t readInt64() { return int64_t(read(DBfieldTag::kInt64)); }
  std::string_view readBytes() {
    read(DBfieldTag::kBytes);
    return bytes_;
  }
  // Bytes that fit a mystring.
  std::string_view readText() {
    if (readBytes().size() > mystring::kMaxLength) theStore().damaged();
    return bytes_;
  }

 private:
  static constexpr uint32_t kMaxCount = 1 << 30;

  uint64_t read(DBfieldTag kind) {
    if (!next() || kind_ != kind) theStore().damaged();
    return value_;
  }

  std::string_view take(size_t length) {
    if (length > rest_.size()) theStore().damaged();
    std::string_view taken(rest_.data(), length);
    rest_.remove_prefix(length);
    return taken;
  }

  template <class Number>
  Number takeNumber() {
    Number number;
    std::memcpy(&number, take(sizeof number).data(), sizeof number);
    return number;
  }

  dbObjectView view_;
  std::string_view rest_;
  DBfieldTag kind_{};
  uint64_t value_ = 0;
  std::string_view bytes_;
};

inline bool DBfieldReader::next() {
  if (rest_.empty()) return false;
  auto tag = takeNumber<uint8_t>();
  uint32_t numberInTag = tag >> kTagKindBits;
  kind_ = DBfieldTag(tag - (numberInTag << kTagKindBits));
  switch (kind_) {
    case DBfieldTag::kByte:
      value_ = takeNumber<uint8_t>();
      break;
    case DBfieldTag::kReference:
    case DBfieldTag::kInt32:
      value_ = takeNumber<uint32_t>();
      break;
    case DBfieldTag::kInt64:
    case DBfieldTag::kEightBytes:
      value_ = takeNumber<uint64_t>();
      break;
    default:
      value_ = numberInTag ? numberInTag : takeNumber<uint32_t>();
      if (kind_ == DBfieldTag::kBytes) bytes_ = take(value_);
  }
  return true;
}

}  // namespace orlax
