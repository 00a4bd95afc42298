/*
 * Checks how references are resolved against a base URI and how URIs are brought into one form.
 * The expected texts are exact, so they also fix which empty parts, dots and fragments survive.
 */
#include "store/support/uri.h"

#include <gtest/gtest.h>

namespace orlax {
namespace {

using Pair = std::pair<const char*, const char*>;

TEST(Uri, Resolves) {
  CParsedUri base = uriParse("http://h/one/two/doc;v?old#mark");
  // Surplus ".." steps stop at the root, and dots in a query or fragment are left alone. "?new"
  // drops the last segment of the base, "1:x" is a path because a scheme cannot start with a
  // digit, and an empty or fragment-only reference stays as it is.
  for (auto [reference, expected] : std::initializer_list<Pair>{
           {"urn:x/../y", "urn:x/../y"},
           {"n", "http://h/one/two/n"},
           {"./n/", "http://h/one/two/n/"},
           {"/n", "http://h/n"},
           {"//other", "http://other"},
           {"?new", "http://h/one/two/?new"},
           {"n?a/../b#c/../d", "http://h/one/two/n?a/../b#c/../d"},
           {".", "http://h/one/two/"},
           {"..", "http://h/one/"},
           {"../../n", "http://h/n"},
           {"../../../../n", "http://h/n"},
           {"/./n", "http://h/n"},
           {"a/./b/../c", "http://h/one/two/a/c"},
           {"..n/n..", "http://h/one/two/..n/n.."},
           {"1:x", "http://h/one/two/1:x"},
           {"#part", "#part"},
           {"", ""},
       }) {
    EXPECT_EQ(uriResolve(reference, base), expected) << reference;
  }
  // Here the empty reference does give the base, without its fragment.
  EXPECT_EQ(uriResolveToString("", base), "http://h/one/two/doc;v?old");
  EXPECT_EQ(resolveDocumentReference("#part", base), "http://h/one/two/doc;v?old#part");
}

TEST(Uri, Normalises) {
  CParsedUri base = uriParse("http://h/dir/");
  // An empty path becomes "/" and the fragment goes, but an empty query keeps its "?". A colon
  // after a slash starts no scheme.
  for (auto [reference, expected] : std::initializer_list<Pair>{
           {"http://h#f", "http://h/"},
           {"file:///a?", "file:///a?"},
           {"a+1.-:rest", "a+1.-:rest"},
           {"a/b:c#f", "http://h/dir/a/b:c"},
       }) {
    EXPECT_EQ(uriNormalizeString(reference, base).text, expected);
  }
}

}  // namespace
}  // namespace orlax
