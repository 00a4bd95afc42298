// Builds one record, or one key made of fields, in memory. Up to 256 bytes need no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/engine/db_ref.h"
#include "store/model/field_tag.h"

namespace orlax {

class CRecordBuffer {
 public:
  // A key: fields without a header.
  CRecordBuffer() = default;

  // A record of this table.
  explicit CRecordBuffer(oid_t table);

  CRecordBuffer(const CRecordBuffer&) = delete;
  CRecordBuffer& operator=(const CRecordBuffer&) = delete;
  ~CRecordBuffer();

  template <class T>
  void appendReference(dbRef<T> reference) {
    appendField(DBfieldTag::kReference, reference.oid);
  }
  void appendFlag(bool flag) { appendField(DBfieldTag::kByte, uint8_t(flag)); }
  void appendInt32(int32_t value) { appendField(DBfieldTag::kInt32, value); }
  void appendInt64(int64_t value) { appendField(DBfieldTag::kInt64, value); }
  void appendBytes(std::string_view bytes);

  // Appends `bytes` as they are.
  void appendRaw(std::string_view bytes);

  std::string_view bytes() const { return {data_, used_}; }

  // These two complete the header and place the record in the store, under a new id or in place of
  // an existing record.
  oid_t storeRecord();
  void rewriteRecord(oid_t id);

 private:
  static constexpr size_t kInlineSize = 256;

  template <class Value>
  void appendField(DBfieldTag tag, Value value) {
    *reserve(1) = char(tag);
    appendRaw({reinterpret_cast<const char*>(&value), sizeof value});
  }

  // Makes room at the end, and returns where it is.
  char* reserve(size_t length);
  std::string_view completeRecord();

  char inline_[kInlineSize];
  char* data_ = inline_;
  size_t used_ = 0;
  size_t capacity_ = kInlineSize;
};

}  // namespace orlax
