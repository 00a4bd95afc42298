/*
 * Checks how resources, literals and namespaces become ids in the store and are read back from
 * them. The tests create a term, ask for it again in the same or an equivalent spelling, and
 * compare the ids or the loaded text. Where a call must not write, isModified() is read
 * afterwards; a test that has created records commits first, so that the flag tells of the later
 * call alone.
 */
#include "store/model/namespace_uris.h"
#include "store/support/text.h"
#include "tests/store/model/model_fixture.h"

namespace orlax::test {
namespace {

using Terms = Model;

DBobject created(std::string_view text, ResourceRef datatype, std::string_view language = {}) {
  return makeLiteralTerm(text, datatype, language, TermMode::kCreate);
}

TEST_F(Terms, ResourcesAreIndexedUnderShortKeysAndKeepTheirText) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"\xC3\xA9", "\xC3\xA9"},
      {"urn:x", "\2urn:x"},
      {"https://www.w3.org/x", "\2https://www.w3.org/x"},
      {"http://store.test/x", "\3x"},
      {"http://store.test/", "\4store.test/"},
      {"http://w3.org/x", "\4w3.org/x"},
      {"http://www.x.org/", "\5x.org/"},
      {"http://www.w3.org/x", "\6x"},
  };
  for (auto [uri, key] : cases) {
    ResourceRef resource = findOrCreateResource(uri);
    EXPECT_EQ(dbBtree::find(theStore(), theStore().root.resourceIndex, key), resource.oid) << uri;
    EXPECT_EQ(findResource(uri), resource);
    EXPECT_EQ(loadResourceText(resource), uri);
  }
  EXPECT_FALSE(findResource("urn:y"));
}

TEST_F(Terms, NativeValuesAreReadLenientlyAndNeedNoRecord) {
  struct Case {
    ResourceRef datatype;
    std::string_view written, text;
  };
  // A number is read as far as it goes, so " +05 apples" gives 5 and "none" gives 0. Booleans heed
  // case, and a time with an offset is turned into UTC.
  const Case cases[] = {
      {wellKnown.xsdInteger, " +05 apples", "5"},
      {wellKnown.xsdInteger, "-2147483648", "-2147483648"},
      {wellKnown.xsdInteger, "none", "0"},
      {wellKnown.xsdDouble, "1.5e3", "1500"},
      {wellKnown.xsdBoolean, "true", "true"},
      {wellKnown.xsdBoolean, "1", "true"},
      {wellKnown.xsdBoolean, "TRUE", "false"},
      {wellKnown.xsdDateTime, "1912-06-23T01:00:00+01:00", "1912-06-23T00:00:00Z"},
      {wellKnown.xsdDateTime, "1969-12-31T23:59:59Z", "1969-12-31T23:59:59Z"},
      {wellKnown.xsdDateTime, "soon", "invalid date"},
  };
  for (const Case& c : cases) {
    DBobject term = created(c.written, c.datatype);
    EXPECT_EQ(term.datatype, c.datatype);
    EXPECT_EQ(nativeText(term), c.text);
    // The text written out must lead back to the same term, even for "invalid date".
    EXPECT_EQ(term, created(c.text, c.datatype));
  }
  // These values live in the DBobject itself, so creating them leaves the store unmodified.
  EXPECT_FALSE(theStore().isModified());
}

TEST_F(Terms, OtherLiteralsAreRecords) {
  EXPECT_EQ(created("a", {}), created("a", wellKnown.xsdString));
  EXPECT_NE(created("a", {}), created("a", {}, "en"));
  // Decimals are told apart by their text, not by their value.
  EXPECT_NE(created("5", wellKnown.xsdDecimal), created("5.0", wellKnown.xsdDecimal));
  // One more than the largest 32-bit integer no longer fits a native value, so it becomes a
  // decimal record; the next case shows that the surrounding spaces are dropped too.
  EXPECT_EQ(created("2147483648", wellKnown.xsdInteger),
            created("2147483648", wellKnown.xsdDecimal));
  EXPECT_EQ(created(" -99999999999999999999 ", wellKnown.xsdInteger),
            created("-99999999999999999999", wellKnown.xsdDecimal));

  DBobject tagged = created("", {}, "en-GB");
  // Language tags match in either case because they are kept in lower case.
  EXPECT_EQ(makeLiteralTerm("", {}, "EN-gb", TermMode::kLookUp), tagged);
  TermText text = loadLiteral(tagged.literal());
  EXPECT_EQ(text.datatype, wellKnown.xsdString);
  EXPECT_EQ(text.text, "");
  EXPECT_EQ(text.language, "en-gb");

  theStore().commit();
  EXPECT_TRUE(makeLiteralTerm("b", {}, "", TermMode::kLookUp).isUnknownLiteral());
  EXPECT_FALSE(theStore().isModified());
}

TEST_F(Terms, ATermTooLongForItsKeyIsUnknownAndCannotBeCreated) {
  std::string text(3000, 'x');
  // Looking up must answer "unknown" and not throw; creating the same term is what fails.
  EXPECT_FALSE(findResource(text));
  EXPECT_TRUE(makeLiteralTerm(text, {}, "", TermMode::kLookUp).isUnknownLiteral());
  EXPECT_THAT(errorOf([&] { findOrCreateResource(text); }), testing::HasSubstr("2044"));
  EXPECT_THAT(errorOf([&] { created(text, {}); }), testing::HasSubstr("2044"));
  EXPECT_FALSE(theStore().isModified());
}

TEST_F(Terms, NoIdSurvivesARollbackOrTheStore) {
  auto check = [] {
    // This literal comes first to take an id that the rollback or the new store has freed. An id
    // remembered from before would then load the wrong text.
    created("takes the id", {});
    EXPECT_EQ(loadResourceText(containerMemberResource(3)), concat(kRdfNamespace, "_3"));
    EXPECT_EQ(loadLiteral(created("a", {}).literal()).text, "a");
  };
  containerMemberResource(3);
  created("a", {});
  theStore().rollback();
  check();

  // The first check has filled the caches again, so reopening with an empty file tests that they
  // end with the store.
  params.attributes = dbFile::kTruncate;
  reopen();
  check();
}

TEST_F(Terms, KeepTheirIdsWhenMoreAreInUseThanTheCacheHolds) {
  auto uri = [](size_t i) { return concat("urn:", std::to_string(i), std::string(1000, 'x')); };
  std::vector<ResourceRef> ids;
  for (size_t i = 0; i < 10'000; ++i) ids.push_back(findOrCreateResource(uri(i)));
  // The test i-- > 0 compares before it decrements, so the body sees 9999 down to 0 and the
  // unsigned index ends the loop without a wrapped value being used.
  for (size_t i = ids.size(); i-- > 0;) ASSERT_EQ(findOrCreateResource(uri(i)), ids[i]);
  EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size());
}

TEST_F(Terms, APrefixFindsTheNamespaceThatHadItFirst) {
  NamespaceRef first = createNamespace("urn:a:", "x");
  NamespaceRef second = createNamespace("urn:b:", "x");
  // A known URI gives back its namespace and the new prefix is ignored: "x" still finds the first
  // one below.
  EXPECT_EQ(ensureNamespace("urn:a:", "other"), first);
  EXPECT_EQ(loadNamespace(second).prefix, "x");

  setNamespacePrefix(second, "y");
  EXPECT_EQ(findNamespaceByPrefix("x"), first);
  EXPECT_EQ(findNamespaceByPrefix("y"), second);

  // An empty prefix takes the namespace out of the prefix lookup, though its URI still finds it.
  setNamespacePrefix(first, "");
  EXPECT_FALSE(findNamespaceByPrefix("x"));
  EXPECT_FALSE(findNamespaceByPrefix(""));
  EXPECT_EQ(loadNamespace(findNamespaceByUri("urn:a:")).prefix, "");
  EXPECT_EQ(listNamespaces().size(), std::size(kUsualPrefixes) + 2);
}

}  // namespace
}  // namespace orlax::test
