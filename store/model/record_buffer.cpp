/*
 * Collects fields in a buffer that starts inside the object and moves to the heap when it outgrows
 * that. A record begins with a header whose size is filled in only when the record is complete,
 * just before the store receives it.
 */
#include "store/model/record_buffer.h"

#include <algorithm>
#include <cstring>

#include "store/model/store.h"
#include "store/support/thread_allocator.h"

namespace orlax {

CRecordBuffer::CRecordBuffer(oid_t table) { appendRaw(recordBytes(dbRecordHeader{table, 0})); }

CRecordBuffer::~CRecordBuffer() {
  if (data_ != inline_) threadAllocator::free(nullptr, data_);
}

void CRecordBuffer::appendBytes(std::string_view bytes) {
  // A length from 1 to kMaxNumberInTag shares the tag's byte. Others, 0 included, follow the tag
  // as four bytes.
  if (bytes.empty() || bytes.size() > kMaxNumberInTag) {
    appendField(DBfieldTag::kBytes, uint32_t(bytes.size()));
  } else {
    *reserve(1) = char(bytes.size() << kTagKindBits | size_t(DBfieldTag::kBytes));
  }
  appendRaw(bytes);
}

void CRecordBuffer::appendRaw(std::string_view bytes) {
  std::copy(bytes.begin(), bytes.end(), reserve(bytes.size()));
}

// With 250 bytes used, asking for 10 more gives a block of 260 + 256 = 516 bytes. The returned
// pointer holds only until the next call, which may move the data.
char* CRecordBuffer::reserve(size_t length) {
  if (used_ + length > capacity_) {
    // Growing by half at least keeps the building of a large rule set linear.
    size_t capacity = used_ + length + std::max(kInlineSize, used_ / 2);
    bool spilled = data_ != inline_;
    void* block = threadAllocator::realloc(capacity, spilled ? data_ : nullptr);
    if (!spilled) std::memcpy(block, inline_, used_);
    data_ = static_cast<char*>(block);
    capacity_ = capacity;
  }
  used_ += length;
  return data_ + used_ - length;
}

std::string_view CRecordBuffer::completeRecord() {
  // Comes before the cast, which would cut a larger size down to 32 bits.
  if (used_ > kMaxStoreSize) theStore().outOfSpace();
  auto size = uint32_t(used_);
  // Overwrites bytes near the start, so the buffer must have been made with a table; in a key this
  // would hit the fields.
  std::memcpy(data_ + offsetof(dbRecordHeader, size), &size, sizeof size);
  return bytes();
}

oid_t CRecordBuffer::storeRecord() { return theStore().allocateObject(completeRecord()); }

void CRecordBuffer::rewriteRecord(oid_t id) { theStore().rewriteObject(id, completeRecord()); }

}  // namespace orlax
