/*
 * Feeds request bodies to decodeForm and compares the fields it returns, for url-encoded and
 * multipart forms. Tables give bodies with their expected fields, and others must be refused with
 * an exception. Multipart bodies are joined from `part`, which writes one part for the boundary B,
 * and end with "--B--". The last two tests go further: one cuts a body at each length, the other
 * builds random contents that almost contain a delimiter.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "frontends/web/form.h"
#include "frontends/web/multipart.h"
#include "store/support/text.h"

namespace orlax {
namespace {

using namespace std::string_literals;
using Fields = std::map<std::string, std::string>;

constexpr std::string_view kUrlEncoded = "application/x-www-form-urlencoded; charset=utf-8";
constexpr std::string_view kMultipart = "multipart/form-data; boundary=B";

// From a buffer of exactly the body's size, so that ASan sees a read past its end.
Fields decode(std::string_view contentType, std::string_view text) {
  std::vector<char> body(text.begin(), text.end());
  const Form form = decodeForm(contentType, body).value();
  return {form.fields.begin(), form.fields.end()};
}

// The final line break belongs to the delimiter that follows, not to the content.
std::string part(std::string_view name, std::string_view content) {
  return concat("--B\r\nContent-Disposition: form-data; name=\"", name, "\"\r\n\r\n", content,
                "\r\n");
}

TEST(UrlEncoded, Decodes) {
  // The first = splits name from value, and a name without one gets an empty value. A malformed
  // escape stays as written: in %zz%%41 only the final %41 becomes A. Decoding happens once, so
  // %2541 gives %41. The s suffix keeps the zero byte in the literal.
  const std::pair<std::string, Fields> kCases[] = {
      {"", {}},
      {"a=1&b=x%41y+z&c", {{"a", "1"}, {"b", "xAy z"}, {"c", ""}}},
      {"a=1&a=2&", {{"a", "1"}}},
      {"q=x=y&%3d%26=%2B%c3%A9", {{"q", "x=y"}, {"=&", "+é"}}},
      {"a=100%&b=%4&c=%zz%%41&d=%2541&e=%4",
       {{"a", "100%"}, {"b", "%4"}, {"c", "%zz%A"}, {"d", "%41"}, {"e", "%4"}}},
      {"a=x%00y&b=\0z"s, {{"a", "x\0y"s}, {"b", "\0z"s}}},
  };
  for (const auto& [text, fields] : kCases) EXPECT_EQ(decode(kUrlEncoded, text), fields) << text;
}

TEST(UrlEncoded, EncodesOnlyWhatWouldChangeAParameter) {
  // Escapes %, &, +, the blank and #, which would be decoded, split the parameter or end the
  // query. The rest, even = and é, stays readable.
  EXPECT_EQ(encodeParameterValue("http://h/é?a=%41&b+c #d"), "http://h/é?a=%2541%26b%2Bc%20%23d");
}

TEST(Multipart, FindsTheBoundary) {
  EXPECT_EQ(getBoundary("multipart/form-data; boundary=a-b; charset=x"), "a-b");
  EXPECT_EQ(getBoundary("multipart/form-data; boundary=\"a b;c\""), "a b;c");
  // An unclosed quote gives an empty boundary.
  EXPECT_EQ(getBoundary("multipart/form-data; boundary=\"a"), "");
  EXPECT_THROW(decode("multipart/form-data", part("a", "1") + "--B--"), std::runtime_error);
}

TEST(Multipart, ReadsWhatClientsSend) {
  // A repeated name takes its last value here, whereas a=1&a=2 above keeps the first. "--Before"
  // is no delimiter, since text follows the B, and anything after the closing delimiter is
  // ignored. A name= inside a quoted filename does not count. Of two final line breaks only the
  // last is dropped.
  const std::pair<std::string, Fields> kCases[] = {
      {"no delimiter", {}},
      {part("a", "1") + part("b", "") + part("a", "x\r\ny") + "--B--",
       {{"a", "x\r\ny"}, {"b", ""}}},
      {"--Before\r\n" + part("a", "1") + "--B-- \r\nafter\r\n--B\r\n", {{"a", "1"}}},
      {"--B \t\r\ncontent-type: text/turtle; charset=utf-8\r\n"
       "content-disposition:Form-Data; filename=\"x; name=b\";name=a\r\n\r\n1\r\n--B--\r\n",
       {{"a", "1"}}},
      {"--B\r\nContent-Disposition: form-data; name=\"a\"; filename=\"f\"\r\n\r\n\r\n\r\n--B--\r\n",
       {{"a", "\r\n"}}},
  };
  for (const auto& [body, fields] : kCases) EXPECT_EQ(decode(kMultipart, body), fields) << body;
}

TEST(Multipart, RefusesAPartWithoutANameOrAnEmptyLine) {
  for (const std::string_view text :
       {"\r\n1", "Content-Disposition: form-data; filename=\"a\"\r\n\r\n1",
        "Content-Disposition: form-data; name=\"a\r\n\r\n1",
        "Content-Disposition: attachment; name=\"a\"\r\n\r\n1",
        "Content-Disposition: form-data; name=\"a\"\r\n1"}) {
    // The valid part in front shows that one bad part refuses the whole body instead of being
    // skipped.
    const std::string body = concat(part("b", "2"), "--B\r\n", text, "\r\n--B--\r\n");
    EXPECT_THROW(decode(kMultipart, body), std::runtime_error) << text;
  }
}

TEST(Multipart, NeverTakesACutBodyForAWholeOne) {
  const std::string body = part("a", "1") + part("b", "2") + "--B--";
  // Starts at 5, the first complete delimiter line. A shorter text holds no delimiter and would be
  // an empty form, not an error.
  for (size_t length = "--B\r\n"s.size(); length < body.size(); ++length) {
    EXPECT_THROW(decode(kMultipart, body.substr(0, length)), std::runtime_error) << length;
  }
}

TEST(Multipart, EndsAPartOnlyAtAWholeDelimiterLine) {
  const std::string kPieces[] = {"\r\n", "\r",        "\n--B\r\n",  "x--B\r\n", "--Bx",
                                 "\0"s,  "--B- \r\n", "--B--x\r\n", "--b\r\n",  "\r\n--B \tx"};
  // A fixed seed makes a failing round repeatable.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string content;
    for (size_t count = random() % 6; count > 0; --count) {
      const std::string& piece = kPieces[random() % std::size(kPieces)];
      // Leaves out a piece that would complete a real delimiter, such as "\n--B\r\n" after "\r",
      // because the content would rightly end there.
      if (!contains(content + piece, "\r\n--B\r\n")) content += piece;
    }
    const Fields expected = {{"a", content}, {"b", "2"}};
    ASSERT_EQ(decode(kMultipart, part("a", content) + part("b", "2") + "--B--\r\n"), expected);
  }
}

}  // namespace
}  // namespace orlax
