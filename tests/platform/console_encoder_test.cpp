/*
 * Checks that a letter CP1252 has is converted, while the emoji and the invalid byte become one
 * question mark each.
 */
#include "platform/console_encoder.h"

#include <gtest/gtest.h>

namespace orlax {
namespace {

TEST(ConsoleEncoder, ConvertsWhatItCanAndMarksTheRest) {
  std::string padding(1000, 'a');
  EXPECT_EQ(ConsoleEncoder::forEncoding("CP1252")->convert(padding + "é😀\xFF!"),
            padding + "\xE9\?\?!");
}

}  // namespace
}  // namespace orlax
