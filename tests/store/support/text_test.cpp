/*
 * Checks the conversions between text and values: dates, escapes, UTF-8, numbers, and the string
 * and stream classes. Tables pair an input with its expected output, and a failure is turned into
 * a text so that good and bad input share one table. The later tests look at the limits, where a
 * value must be refused or saturate and not wrap.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

#include "store/support/date_time.h"
#include "store/support/escapes.h"
#include "store/support/mystring.h"
#include "store/support/numbers.h"
#include "store/support/out_stream.h"
#include "store/support/utf8.h"

namespace orlax {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

TEST(DateTime, ReadsAndWrites) {
  // Fields out of range carry over: in 2023-13-32T24:00:00 month 13 gives January 2024, day 32
  // gives 1 February, and hour 24 gives the 2nd. A bare number counts seconds from 1970, and a
  // unit letter multiplies it, so "90m" is 5400 seconds. A product that overflows gives no date.
  for (auto [text, expected] : std::initializer_list<Pair>{
           {"2024-02-29T23:59:58Z", "2024-02-29T23:59:58Z"},
           {" 2024/02/29 23:59:58", "2024-02-29T23:59:58Z"},
           {"2024-07-01T00:30:00.999+01:00", "2024-06-30T23:30:00Z"},
           {"2024-07-01T00:00:00-02:30", "2024-07-01T02:30:00Z"},
           {"2024-07-04", "2024-07-04T00:00:00Z"},
           {"2024-07", "2024-07-01T00:00:00Z"},
           {"2023-13-32T24:00:00", "2024-02-02T00:00:00Z"},
           {"1969-12-31T23:59:59Z", "1969-12-31T23:59:59Z"},
           {"1600-02-29T01:02:03Z", "1600-02-29T01:02:03Z"},
           {"-0044-03-15T12:00:00Z", "-0044-03-15T12:00:00Z"},
           {"123456-01-01T00:00:00Z", "123456-01-01T00:00:00Z"},
           {"86399", "1970-01-01T23:59:59Z"},
           {"90m", "1970-01-01T01:30:00Z"},
           {"2 D ", "1970-01-03T00:00:00Z"},
           {"0x10", "1970-01-01T00:00:16Z"},
           {"9223372036854775807", "292277026596-12-04T15:30:07Z"},
           {"9223372036854775807d", "none"},
           {"0x-5", "none"},
           {"2 days", "none"},
           {"24-07-01", "none"},
           {"  ", "none"},
       }) {
    std::optional<int64_t> seconds = parseDateTime(text);
    EXPECT_EQ(seconds ? formatInstant(*seconds) : "none", expected) << text;
  }
  EXPECT_EQ(parseDateTime("2001-09-09T01:46:40Z"), 1'000'000'000);
  EXPECT_EQ(formatDateTime(kInvalidDate), "invalid date");
}

// Returns the decoded text, or the message of the error in its place; what was decoded before the
// error is dropped.
std::string decoded(void decode(std::string&, std::string_view), std::string_view text) {
  std::string result;
  try {
    decode(result, text);
  } catch (const EscapeError& error) {
    return error.what();
  }
  return result;
}

TEST(Escapes, GiveTheCharactersMeant) {
  // An unknown escape and a backslash at the end stay as written. Four hex digits after \c name a
  // character, no hex digit makes it a quotation mark, and a number cut short is an error. Two
  // surrogates join into one character, but a high one needs its low one next.
  for (auto [text, expected] : std::initializer_list<Pair>{
           {R"(a\t\n\r\b\f\"\'\\z)", "a\t\n\r\b\f\"'\\z"},
           {R"(C:\\code)", "C:\\code"},
           {R"(\d\.\)", R"(\d\.\)"},
           {R"(\u00e9\u20AC\U0001F600\uD83D\uDE00)", "é€😀😀"},
           {R"(\c0041\cx\c)", "A\"x\""},
           {R"(\c004)", "unicode coding error"},
           {R"(\u00g0)", "unicode character expected"},
           {R"(\uD83D\u0041)", "unicode character expected"},
           {R"(\U00110000)", "unicode character expected"},
       }) {
    EXPECT_EQ(decoded(decodeStringEscapes, text), expected) << text;
  }
  EXPECT_EQ(decoded(decodeIriEscapes, R"(a\u00e9)"), "aé");
  EXPECT_EQ(decoded(decodeIriEscapes, R"(a\n)"), "unicode character expected");
}

TEST(Utf8, TakesOnlyShortestFormsOfScalarValues) {
  std::string_view text = "é😀";
  // Each call takes one character off the front of the view, so the next call reads the following
  // one.
  EXPECT_EQ(takeUtf8(text), U'é');
  EXPECT_EQ(takeUtf8(text), U'😀');
  // In order: a lone continuation byte, an overlong NUL, a sequence cut short, a wrong
  // continuation byte, a surrogate, a value past U+10FFFF, and a five-byte form.
  for (std::string_view bad : {"\x80", "\xC0\x80", "\xE2\x82", "\xE2\x82z", "\xED\xA0\x80",
                               "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80"}) {
    EXPECT_FALSE(takeUtf8(bad));
  }
}

TEST(Numbers, AreReadLenientlyButNeverWrapped) {
  EXPECT_EQ(leadingInteger(" +05 apples"), 5);
  EXPECT_EQ(leadingInteger("many"), 0);
  EXPECT_EQ(leadingInteger("-2147483648"), INT32_MIN);
  // Too large gives no value, which differs from the 0 for a text without digits. Doubles go to
  // infinity instead.
  EXPECT_EQ(leadingInteger("2147483648"), std::nullopt);
  EXPECT_EQ(leadingDouble(" +1.5e1x"), 15);
  EXPECT_EQ(leadingDouble("1e999"), HUGE_VAL);
  EXPECT_EQ(leadingDouble("-INF"), -HUGE_VAL);
  EXPECT_EQ(leadingDouble(""), 0);
}

TEST(Mystring, RefusesToPassItsLimit) {
  mystring text(std::string(mystring::kMaxLength, 'a'));
  EXPECT_THAT([&] { text += 'b'; },
              testing::ThrowsMessage<std::length_error>(testing::StrEq("string too long")));
  // The append that failed must leave the string as it was.
  EXPECT_EQ(text.size(), 16383);
}

TEST(OutStream, WritesToMemoryOrToAStream) {
  COutStream out;
  out << INT64_MIN << ' ' << 1.0 / 3 << ' ' << 1e20 << " " << mystring("end");
  // Doubles are written with ten significant digits, so a third ends after ten threes.
  EXPECT_STREQ(out.text(), "-9223372036854775808 0.3333333333 1e+20 end");

  std::ostringstream stream;
  out.setStream(&stream);
  out << "é";
  // Back in memory the stream starts empty: neither the earlier text nor what went to the other
  // stream appears in view().
  out.setStream(nullptr);
  out << 0.1;
  EXPECT_EQ(stream.str(), "é");
  EXPECT_EQ(out.view(), "0.1");
}

}  // namespace
}  // namespace orlax
