// The stored bytes, the opening of a store, and damaged records.
#include <functional>

#include "platform/host.h"
#include "store/model/graph_equality.h"
#include "store/model/record_buffer.h"
#include "store/model/rule_set.h"
#include "tests/store/model/model_fixture.h"

namespace orlax::test {
namespace {

using namespace std::string_literals;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

using Store = Model;

// The helpers below spell out stored bytes by hand, so that a change of format shows up. Apart
// from u32 and record, each writes a field: a tag byte, then the value.
std::string u32(uint32_t value) { return std::string(recordBytes(value)); }
std::string reference(oid_t id) { return '\0' + u32(id); }
std::string int32(uint32_t value) { return '\2' + u32(value); }
std::string int64(int64_t value) { return '\3' + std::string(recordBytes(value)); }
std::string shortText(std::string_view text) {
  // The length sits in the tag above the low three bits: 4 characters give 4 * 8 + 5 = 37. The
  // largest length that fits the byte is 31, giving 253.
  return char(text.size() * 8 + 5) + std::string(text);
}
std::string longText(std::string_view text) { return '\5' + u32(text.size()) + std::string(text); }
std::string record(oid_t table, const std::string& body) {
  // The header takes 8 bytes, the table and the total size, and the size includes the header
  // itself.
  return u32(table) + u32(body.size() + 8) + body;
}
std::string stored(oid_t id) { return std::string(theStore().getObject(id).bytes()); }

TEST_F(Store, StringFieldsChangeFormAtZeroAnd32Bytes) {
  for (size_t length : {0, 1, 31, 32, 251, 252, 5000}) {
    std::string text(length, 'x');
    CRecordBuffer buffer(7);
    buffer.appendInt32(-2);
    buffer.appendBytes(text);
    buffer.appendFlag(true);
    oid_t id = buffer.storeRecord();
    // Length 0 would give the short tag 5, which is the tag of the long form, so empty text is
    // written long with a length of 0. From 32 on, the length no longer fits in the tag.
    std::string field = length == 0 || length > 31 ? longText(text) : shortText(text);
    EXPECT_EQ(stored(id), record(7, int32(-2) + field + "\1\1"));

    // The reader is told which table to expect, and fields must be read in the order they were
    // written.
    DBfieldReader reader(id, 7);
    EXPECT_EQ(reader.readInt32(), -2);
    EXPECT_EQ(reader.readBytes(), text);
    EXPECT_TRUE(reader.readFlag());
    EXPECT_FALSE(reader.next());
  }
}

TEST_F(Store, ReadsTheKindsOfFieldThatItNeverWrites) {
  // The first field combines two 32-bit halves into 0x100000001. The second carries 31 in the
  // upper five bits of its tag, 31 * 8 + 6 = 254, and the third has a tag of 7 followed by a
  // 32-bit value.
  std::string fields = '\4' + u32(1) + u32(1) + char(31 * 8 + 6) + '\7' + u32(32);
  DBfieldReader reader(theStore().allocateObject(record(7, fields)), 7);
  for (uint64_t value : {0x100000001UL, 31UL, 32UL}) {
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.value(), value);
  }
  EXPECT_FALSE(reader.next());
}

TEST_F(Store, ANewStoreHasExactlyTheseRecords) {
  oid_t id = 4100;
  oid_t next = 0;
  for (std::string name : {"root", "graph", "resource", "literal", "triplet", "nspace", "rules"}) {
    // Each table descriptor points to the one made before it: root to 0, graph to 4100, and so on.
    // The list therefore starts at the last, 4106.
    EXPECT_EQ(stored(id), record(1, u32(next) + name + '\0'));
    next = id++;
  }
  EXPECT_EQ(theStore().tableList(), 4106);

  DBgraph made = graph("");
  std::string indexes;
  for (id = 4107; id <= 4112; ++id) indexes += reference(id);
  // The root holds six index references, the default graph and the base URI, in this order.
  EXPECT_EQ(stored(theStore().rootObject()),
            record(4100, indexes + reference(made.id.oid) + shortText(kBaseUri)));
  // The time stamp differs from run to run, so it is taken from the loaded record. The last
  // reference is the graph's resource, whose own record is checked next.
  EXPECT_EQ(stored(made.id.oid),
            record(4101, reference(4116) + reference(4113) + reference(4114) + reference(4115) +
                             int32(0) + reference(0) + int32(0) + int32(0) + int64(made.timeStamp) +
                             shortText(kBaseUri) + longText("") + reference(4117)));
  EXPECT_EQ(stored(4117), record(4102, shortText(kBaseUri)));
  EXPECT_EQ(stored(findNamespaceByPrefix("foaf").oid),
            record(4105, shortText("http://xmlns.com/foaf/0.1/") + shortText("foaf")));
}

TEST_F(Store, LiteralsAndRuleSetsHaveExactlyTheseRecords) {
  // The language is given as "FR" and stored in lower case.
  std::string fields = shortText("chat") + reference(wellKnown.xsdString.oid) + shortText("fr");
  oid_t literal = makeLiteralTerm("chat", {}, "FR", TermMode::kCreate).oid;
  EXPECT_EQ(stored(literal), record(4103, fields));
  // The key in the literal index is the record without its 8-byte header, so looking up these
  // bytes must lead back to the literal.
  EXPECT_EQ(dbBtree::find(theStore(), theStore().root.literalIndex, fields), literal);

  DBatom atom{.key = {{}, {9}, {}}, .subjectSlot = 0, .objectSlot = 0};
  DBrules set;
  set.uri = "urn:r";
  set.rules = {{.head = atom, .body = {atom}, .negated = {}, .variableNames = {mystring("x")}}};
  oid_t id = storeRuleSet(set).oid;
  auto atomBytes = [](uint32_t access) {
    // The -1 is the slot of the constant predicate, between the two variable slots 0. The access
    // code is 0 in the head and 4 in the body, the code of an atom whose only constant is its
    // predicate.
    return u32(0) + u32(9) + std::string(16, 0) + u32(access) + u32(0) + u32(-1) + u32(0);
  };
  uint32_t hash = 0;
  // The hash runs over the head and then the body and wraps around at 32 bits. The bytes must be
  // unsigned: those of -1 would otherwise count as negative where char is signed.
  for (unsigned char byte : atomBytes(0) + atomBytes(4)) hash = hash * 31 + byte;
  EXPECT_EQ(stored(id),
            record(4106, shortText("urn:r") + longText("") + int64(set.timeStamp) + "\1\0"s +
                             int32(1) + longText(atomBytes(0)) + int32(hash) + int32(1) +
                             longText(atomBytes(4)) + int32(0) + int32(1) + shortText("x")));
}

TEST_F(Store, ReopeningFindsEverythingAndWritesNothing) {
  create("g", "a p _b");
  theStore().commit();
  uint32_t ids = theStore().workingRoot().indexUsed;
  ResourceRef string = wellKnown.xsdString;
  theStore().close();

  // Cleared so that the references must be found again in the store. The unchanged number of used
  // ids shows that nothing was created for them.
  wellKnown = {};
  params.defaultUri = "not absolute, and ignored";
  ASSERT_TRUE(openStore(params));
  installWellKnownResources();
  EXPECT_FALSE(theStore().isModified());
  EXPECT_EQ(theStore().workingRoot().indexUsed, ids);
  EXPECT_EQ(wellKnown.xsdString, string);
  EXPECT_EQ(theStore().root.baseUri, kBaseUri);
  EXPECT_EQ(triplesOf("g"), Triples{"a p _b"});
}

TEST_F(Store, TheBaseOfANewStoreIsCompletedAndNamesTheDefaultGraph) {
  // Truncating makes each reopen start a new store, since the base is fixed when the store is
  // created.
  params.attributes = dbFile::kTruncate;
  const std::pair<std::string, std::string> cases[] = {
      {"", "http://" + hostName() + "/"},
      {"http://ex.org", "http://ex.org/"},
      {"http://ex.org/a/", "http://ex.org/a/"},
      {"http://ex.org/a#", "http://ex.org/a#"},
  };
  for (const auto& [given, base] : cases) {
    params.defaultUri = given;
    reopen();
    EXPECT_EQ(theStore().root.baseUri, base);
    EXPECT_EQ(findGraph(base), theStore().root.defaultGraph);
    EXPECT_EQ(graph("").uri, base);
  }
}

TEST_F(Store, AFailedOpenLeavesTheStoreClosed) {
  std::string root = stored(theStore().rootObject());
  // Keeps the six index references of 5 bytes each and cuts off the default graph and the base
  // URI.
  theStore().rewriteObject(theStore().rootObject(), record(4100, root.substr(8, 6 * 5)));
  theStore().close();
  EXPECT_EQ(errorOf([&] { openStore(params); }), "root inconsistence");
  EXPECT_FALSE(theStore().isOpen());

  params.fileName = scratch.path("new.db");
  params.defaultUri = "relative/path";
  testing::internal::CaptureStdout();
  // A relative base is reported on standard output with a false result, while the damaged root
  // above throws. The same file must open afterwards with a proper base.
  EXPECT_FALSE(openStore(params));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error: defaultURI must be absolute\n");
  EXPECT_FALSE(theStore().isOpen());

  params.defaultUri = kBaseUri;
  EXPECT_TRUE(openStore(params));
}

TEST_F(Store, AnErrorRollsBackAndIsPrinted) {
  create("g");
  CaptureStderr();
  theStore().handleError(2, "message", "detail");
  EXPECT_EQ(GetCapturedStderr(), "Error 2: message\ndetail\n");
  // The graph was never committed, so the rollback removes it.
  EXPECT_FALSE(findGraph("g"));
}

TEST_F(Store, ACycleOfTableDescriptorsIsDamage) {
  // The oldest descriptor now points to the newest, so following the list would never reach 0.
  theStore().rewriteObject(4100, record(1, u32(4106) + "root\0"s));
  theStore().close();
  EXPECT_THROW(openStore(params), dbException);
  EXPECT_FALSE(theStore().isOpen());
}

// The sanitizers watch the cases that are not noticed.
TEST_F(Store, DamagedRecordsAreErrorsOfClass3) {
  GraphRef source = create("g", "_a p 'text  _a q _b  s p _b");
  create("h", "_a p o");
  DBatom atom{.key = {{}, wellKnown.rdfType, {}}, .subjectSlot = 0, .objectSlot = 0};
  DBrules set;
  set.rules = {{.head = atom, .body = {atom}, .negated = {atom}, .variableNames = {mystring("x")}}};
  RuleSetRef rules = storeRuleSet(set);
  // The sound state has to be committed, because the rollbacks between cases return to it.
  theStore().commit();

  LiteralRef literal = makeLiteralTerm("text", {}, "", TermMode::kLookUp).literal();
  NamespaceRef nspace = findNamespaceByPrefix("rdf");
  // Copying, comparing and deleting together make wide use of the graph's record, its triples and
  // its blank nodes.
  auto useGraph = [&] {
    copyGraph("h", source);
    GraphComparison(loadGraphRecord(source), graph("h")).equal();
    deleteGraph(source);
  };
  auto useRules = [&] {
    for (const DBrule& rule : loadRuleSet(rules).rules) {
      // A slot at or beyond the number of names would later be used to index past the end.
      EXPECT_LT(rule.head.subjectSlot, int(rule.variableNames.size()));
    }
  };
  const std::pair<oid_t, std::function<void()>> cases[] = {
      {source.oid, useGraph},
      {findBlankNode("a", graph("g")).oid, useGraph},
      {rules.oid, useRules},
      {literal.oid, [&] { loadLiteral(literal); }},
      {nspace.oid, [&] { setNamespacePrefix(nspace, "new"); }},
  };
  auto isNoticed = [](oid_t id, const std::string& bytes, const std::function<void()>& use) {
    theStore().rewriteObject(id, bytes);
    try {
      use();
    } catch (const dbException& error) {
      EXPECT_EQ(error.errClass, kFileError);
      return true;
    }
    // Without an exception the damage and the changes made by the use are still pending and must
    // be undone before the next case.
    theStore().rollback();
    return false;
  };
  CaptureStderr();
  for (const auto& [id, use] : cases) {
    std::string sound = stored(id);
    oid_t table = theStore().getObject(id).header().table;
    std::string fields = sound.substr(8);
    // The unchanged bytes must pass, or the cases below would prove nothing.
    EXPECT_FALSE(isNoticed(id, sound, use));
    EXPECT_TRUE(isNoticed(id, record(theStore().tables.triplet, fields), use));
    for (size_t i = 0; i < fields.size(); ++i) {
      // Every shorter record, down to no fields at all, must be noticed.
      EXPECT_TRUE(isNoticed(id, record(table, fields.substr(0, i)), use));
      // In a tag these bits change the kind of field, or a short text's length by 1 or 16: 37
      // becomes 45, a length of 5 instead of 4. A flip may also give another valid value, so the
      // result is not checked.
      for (int bit : {0x01, 0x08, 0x80}) {
        std::string flipped = fields;
        flipped[i] = char(flipped[i] ^ bit);
        isNoticed(id, record(table, flipped), use);
      }
    }
  }
  GetCapturedStderr();
}

}  // namespace
}  // namespace orlax::test
