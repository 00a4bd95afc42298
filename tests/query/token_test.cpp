// The keywords are found by their exact spelling only, and every token has the name that messages
// print.

#include <gmock/gmock.h>

#include <string>

#include "query/syntax/token.h"
#include "store/support/text.h"

namespace orlax {
namespace {

TEST(Tokens, EveryKeywordIsFoundByItsSpellingAlone) {
  int found = 0;
  for (int code = token::kSelect; code < token::kCount; ++code) {
    // The token kA is left out because its name, A, is not found by the lookup, as the last two
    // checks show.
    if (!token::isKeyword(code) || code == token::kA) continue;
    const std::string spelling = sparqlTokenName(code);
    EXPECT_EQ(lookupSparqlKeyword(spelling), code) << spelling;
    // A keyword spelled SELECT would be tried as select, SELECTs and ELECT.
    for (const std::string& other : {asciiLower(spelling), spelling + "s", spelling.substr(1)}) {
      // A spelling that is already in lower case equals its first variant, which is then rightly
      // found.
      if (other != spelling) {
        EXPECT_EQ(lookupSparqlKeyword(other), std::nullopt) << other;
      }
    }
    ++found;
  }
  // The exact number keeps the loop from passing because it skipped keywords.
  EXPECT_EQ(found, 45);
  EXPECT_EQ(lookupSparqlKeyword("a"), std::nullopt);
  EXPECT_EQ(lookupSparqlKeyword("A"), std::nullopt);
}

TEST(Tokens, Names) {
  // Codes below the named tokens stand for single bytes, and both -1 and kEnd are the end of
  // input. Codes outside the range, here kCount and -2, have an empty name.
  const std::pair<int, std::string> names[] = {
      {-1, "<EOF>"},
      {0, "<NUL>"},
      {9, "<TAB>"},
      {' ', "<SP>"},
      {'!', "'!'"},
      {127, "<DEL>"},
      {200, "'\xC8'"},
      {token::kEnd, "<EOF>"},
      {token::T_INTEGER + 2, "T_INTEGER_POSITIVE"},
      {token::kA, "A"},
      {token::kNotEqual, "!"},
      {token::kNot, "not"},
      {token::kSilent, "SILENT"},
      {token::kCount, ""},
      {-2, ""},
  };
  for (const auto& [code, name] : names) EXPECT_EQ(sparqlTokenName(code), name) << code;
}

}  // namespace
}  // namespace orlax
