/*
 * Drives the insert contexts, which turn parsed terms into stored resources and collect triples
 * for one graph. The tests open a graph, set a base, create terms, apply triples and store the
 * graph, either by hand or through the fixture's feed. They cover the labels of blank nodes,
 * retracting without creating, duplicates in bulk input, and the resolution of ids, relative URIs
 * and prefixes.
 */
#include "store/model/indexes.h"
#include "store/support/thread_context.h"
#include "tests/store/model/model_fixture.h"

namespace orlax::test {
namespace {

using InsertContext = Model;

TEST_F(InsertContext, AnAnonymousNodeIsNeverALabelledOne) {
  // In the third row the anonymous node comes before the label _genid1, yet the label wins and the
  // anonymous node ends up as _genid3. In the last row _genid01 and _genid1x are different labels
  // from _genid1, so that one is still free.
  const std::pair<std::string, Triples> cases[] = {
      {"[] p []", {"_genid1 p _genid2"}},
      {"_genid1 p []  _genid1 q []", {"_genid1 p _genid2", "_genid1 q _genid3"}},
      {"[] p _genid1  _genid1 q _genid2", {"_genid3 p _genid1", "_genid1 q _genid2"}},
      {"_genid01 p []  _genid01 q _genid1x", {"_genid01 p _genid1", "_genid01 q _genid1x"}},
  };
  for (const auto& [text, triples] : cases) {
    create("g", text);
    EXPECT_EQ(triplesOf("g"), triples);
  }
}

TEST_F(InsertContext, LaterTextsNameTheGraphsNodesUnlessMerged) {
  create("g", "_a p _genid3");
  // Opening the existing graph lets _a mean the node already there. The graph has two nodes, so
  // the anonymous one would be number 3, but that label is taken and it becomes _genid4.
  change("g", true, "_a q []");
  EXPECT_EQ(triplesOf("g"), (Triples{"_a p _genid3", "_a q _genid4"}));
  change("g", false, "_a p _genid3");

  CInsertContext context;
  // When merging, labels belong to the text: its _a is a new node, _genid5, while _b is free and
  // keeps its name. The count of 5 covers _a, _genid3, _genid4, _genid5 and _b, so retracting a
  // triple has not lowered it.
  context.mergeInto(graph("g"));
  feed(context, "_a r _b  _b r _a");
  EXPECT_EQ(triplesOf("g"), (Triples{"_a q _genid4", "_genid5 r _b", "_b r _genid5"}));
  EXPECT_EQ(graph("g").blankCount, 5);
}

TEST_F(InsertContext, RetractModeCreatesNothing) {
  create("g", "s p o  _a p 'x");
  theStore().commit();

  CInsertContextNS context;
  ASSERT_TRUE(context.openExistingGraph("g"));
  context.setAddMode(false);
  context.setBase(uriParse(kBaseUri));
  context.declarePrefix("new", "urn:new:");
  // The prefix is declared, but no resource urn:new:x exists and this mode must not create one, so
  // the reference is empty.
  EXPECT_EQ(context.resolvePrefixedName("new", "x"), ResourceRef());
  ResourceRef s = context.resolveResource("s"), p = context.resolveResource("p");
  // None of these objects exists in the graph. Applying a triple with such a term is ignored here,
  // whereas in add mode an empty object throws.
  for (const char* unknown : {"x", "_b", "[]", "'y"}) {
    context.applyTriple(s, p, term(context, unknown));
  }
  EXPECT_FALSE(theStore().isModified());

  feed(context, "_a p 'x");
  EXPECT_EQ(triplesOf("g"), Triples{"s p o"});
}

TEST_F(InsertContext, CountsEachTripleOnceHoweverFarApartItsRepeats) {
  CInsertContext context;
  context.openGraph("g", "");
  ResourceRef r = wellKnown.rdfType;
  // Values 0 to 19,999 come a second time, each 50,000 calls after the first. Comparing with
  // recent triples alone would miss these 20,000 repeats.
  for (int i = 0; i < 70'000; ++i) context.applyTriple(r, r, DBobject::ofInteger(i % 50'000));
  // The bad triple is refused, and the context must still store what it had collected before.
  EXPECT_EQ(errorOf([&] { context.applyTriple(r, r, {}); }), "invalid triplet");
  context.storeGraph();
  DBgraph g = graph("g");
  EXPECT_EQ(g.tripleCount, 50'000);
  for (auto index : {g.spoIndex, g.posIndex, g.ospIndex})
    EXPECT_EQ(countIndexEntries(index), 50'000);

  // This triple is applied but not stored when the rollback comes. Asking the context for its
  // graph afterwards must not write it into the store.
  context.applyTriple(r, r, DBobject::ofInteger(-1));
  theStore().rollback();
  context.graph();
  EXPECT_FALSE(theStore().isModified());
}

TEST_F(InsertContext, OpensNoGraphForAnEmptyOrUnknownUri) {
  CInsertContext context;
  // An empty URI is refused here, although looking up a graph by an empty URI finds the default
  // graph.
  EXPECT_FALSE(context.openGraph("", "source"));
  EXPECT_FALSE(context.openExistingGraph("missing"));
  EXPECT_FALSE(theStore().isModified());
}

TEST_F(InsertContext, ResolvesAgainstTheDocumentsBase) {
  CInsertContextNS context;
  // Declaring a prefix needs a base even when the namespace URI is absolute.
  EXPECT_EQ(errorOf([&] { context.declarePrefix("x", "urn:x"); }), "no base specified");
  EXPECT_EQ(errorOf([&] { context.setBase(std::nullopt); }), "xml:base error");
  EXPECT_EQ(errorOf([&] { context.setBase(uriParse("a/b")); }), "xml:base error 'Relative URI'");

  context.setBase(context.openGraph("http://ex.org/a/doc#", "source"));
  ResourceRef me = context.resourceFromId("me");
  EXPECT_EQ(loadResourceText(me), "http://ex.org/a/doc#me");
  EXPECT_EQ(context.resolveResource("#me"), me);
  EXPECT_EQ(context.resolveResource("../a/doc#me"), me);
  context.declarePrefix("", "#");
  EXPECT_EQ(context.resolvePrefixedName("", "me"), me);
  EXPECT_EQ(loadResourceText(context.resolveResource("")), "http://ex.org/a/doc");
}

TEST_F(InsertContext, TheStoreKeepsTheFirstPrefixOfANamespace) {
  NamespaceRef nspace = createNamespace("urn:a:", "");
  CInsertContextNS context;
  context.setBase(uriParse(kBaseUri));
  // The stored namespace has an empty prefix, which the first declaration fills in and the second
  // leaves alone. Within the context both prefixes work, and redeclaring "first" points it to b/
  // without touching the stored urn:a: record. A namespace declared with the empty prefix is not
  // stored.
  context.declarePrefix("first", "urn:a:");
  context.declarePrefix("second", "urn:a:");
  context.declarePrefix("first", "b/");
  context.declarePrefix("", "urn:c:");
  EXPECT_EQ(loadNamespace(nspace).prefix, "first");
  EXPECT_TRUE(findNamespaceByUri("http://store.test/b/"));
  EXPECT_FALSE(findNamespaceByUri("urn:c:"));
  EXPECT_EQ(context.resolvePrefixedName("second", "x"), findOrCreateResource("urn:a:x"));
  EXPECT_EQ(context.resolvePrefixedName("first", "x"), context.resolveResource("b/x"));
}

TEST_F(InsertContext, ThePragmaSaysWhichPrefixesNeedNoDeclaration) {
  createNamespace("urn:stored:", "stored");
  // Mode 0 resolves neither of the undeclared prefixes, mode 1 resolves rdf, and mode 2 also those
  // stored as namespaces. A new context each time keeps the modes apart.
  for (int mode : {2, 1, 0}) {
    dbThreadContext::current().pragmas.namespaces = NamespacesMode(mode);
    CInsertContextNS context;
    EXPECT_EQ(context.resolvePrefixedName("rdf", "type") == wellKnown.rdfType, mode >= 1);
    EXPECT_EQ(context.resolvePrefixedName("stored", "x").has_value(), mode == 2);
    EXPECT_FALSE(context.resolvePrefixedName("unknown", "x"));
  }
}

}  // namespace
}  // namespace orlax::test
