// A record is a dbRecordHeader and a run of fields, in the order that its table fixes. Each field
// begins with a tag byte: its kind in the low three bits and, for the last three kinds, a number
// from 1 to 31 above them, or else zeroes and the number in the next four bytes.
#pragma once

#include <cstdint>

namespace orlax {

enum class DBfieldTag : uint8_t {
  kReference = 0,
  kByte = 1,
  kInt32 = 2,
  kInt64 = 3,
  kEightBytes = 4,  // in no record of the model
  kBytes = 5,       // the number is the length of the bytes that follow
  kSmall = 6,       // the number is the value; in no record of the model
  kOtherSmall = 7,  // likewise
};

constexpr int kTagKindBits = 3;
constexpr uint32_t kMaxNumberInTag = 31;

}  // namespace orlax
