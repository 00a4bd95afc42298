/*
 * Exercises graph records and the triples under them: adding and retracting, range scans, finding
 * a graph by several spellings of its URI, copying, renaming, deleting and moving terms to another
 * prefix. Most tests build a graph from text with the Model fixture, act on its record or id, and
 * read it back as a multiset of words, which also compares the three indexes. Tests that look at
 * isModified or at the number of objects commit first, so that only the operation in question
 * shows.
 */
#include "store/model/relocation.h"
#include "tests/store/engine/space_audit.h"
#include "tests/store/model/model_fixture.h"

namespace orlax::test {
namespace {

using Graphs = Model;

TEST_F(Graphs, AddAndRetractTellWhetherTheGraphChanged) {
  DBgraph g = prepareGraph("g");
  ResourceRef r = wellKnown.rdfType;
  DBtripleKey triple{r, r, DBobject::ofInteger(0)};
  // Each round makes the same call twice: the first must change the graph, the second must find
  // nothing left to do. The count is read from the g passed in, without reloading the record.
  for (bool add : {true, false}) {
    EXPECT_TRUE(addOrRetractTriple(g, add, triple));
    EXPECT_FALSE(addOrRetractTriple(g, add, triple));
    EXPECT_EQ(containsTriple(g, triple), add);
    EXPECT_EQ(g.tripleCount, int(add));
  }
  // Looking up a literal that the store does not hold gives a term that counts as missing, so the
  // fourth key below is as incomplete as the first three. Adding such a key throws, while
  // retracting it just reports no change.
  DBobject unknown = makeLiteralTerm("unknown", {}, "", TermMode::kLookUp);
  const DBtripleKey incomplete[] = {
      {{}, r, triple.object}, {r, {}, triple.object}, {r, r, {}}, {r, r, unknown}};
  for (const DBtripleKey& key : incomplete) {
    EXPECT_EQ(errorOf([&] { addOrRetractTriple(g, true, key); }), "invalid triplet");
    EXPECT_FALSE(addOrRetractTriple(g, false, key));
  }
}

TEST_F(Graphs, BoundTermsSelectARangeOfOneIndex) {
  create("g", "s p o  s p x  s q o  t p o");
  DBtripleKey bound{findResource("http://store.test/s"), findResource("http://store.test/p"),
                    DBobject::ofResource(findResource("http://store.test/o"))};
  struct Case {
    TripleOrder order;
    Triples oneTerm, twoTerms;
  };
  const Case cases[] = {
      {TripleOrder::kSpo, {"s p o", "s p x", "s q o"}, {"s p o", "s p x"}},
      {TripleOrder::kPos, {"s p o", "s p x", "t p o"}, {"s p o", "t p o"}},
      {TripleOrder::kOsp, {"s p o", "s q o", "t p o"}, {"s p o", "s q o"}},
  };
  for (const Case& c : cases) {
    // The same bound triple is rotated into the order of each index, so its first terms differ: s
    // for kSpo, p for kPos, o for kOsp. With kPos, p selects three triples, and p with o leaves
    // out "s p x".
    RotatedKey key(c.order, bound);
    EXPECT_EQ(triplesIn(graph("g"), c.order, key.sameFirstTerm()), c.oneTerm);
    EXPECT_EQ(triplesIn(graph("g"), c.order, key.sameFirstTwoTerms()), c.twoTerms);
  }
}

TEST_F(Graphs, AreFoundByTheirNameAndItsOtherSpellings) {
  struct Case {
    std::string_view given, stored;
    std::vector<std::string_view> spellings;
  };
  const Case cases[] = {
      {"http://a.org", "http://a.org", {"http://a.org/", "http://a.org#", "http://a.org/#"}},
      {"http://b.org/#", "http://b.org/#", {"http://b.org", "http://b.org/", "http://b.org#"}},
      {"http://a.org#x", "http://a.org#x", {"http://a.org/#x"}},
      {"g#", "http://store.test/g#", {"g", "./g"}},
      {"g#a", "http://store.test/g#a", {}},
      {"g#b", "http://store.test/g#b", {}},
      {"g/", "http://store.test/g/", {}},
      {"#a", "http://store.test/#a", {}},
      {"urn:g", "urn:g", {"urn:g#"}},
  };
  for (const Case& c : cases) {
    // Graphs of earlier rows stay in the store, so this also shows that the new name is no
    // spelling of theirs: "g/" and "g#a" are not found although "g#" exists.
    EXPECT_FALSE(findGraph(c.given)) << c.given;
    GraphRef id = create(c.given);
    EXPECT_EQ(graph(c.given).uri, c.stored);
    // Opening by another spelling must give the same id. A spelling that was not recognised would
    // create one more graph, which the final count would show too.
    for (std::string_view spelling : c.spellings) EXPECT_EQ(create(spelling), id) << spelling;
  }
  // The one extra graph is the default graph.
  EXPECT_EQ(listGraphs().size(), std::size(cases) + 1);
}

TEST_F(Graphs, EveryRewriteChangesTheTimeStamp) {
  DBgraph g = loadGraphRecord(create("g"));
  // The rewrites follow each other without a pause, so a stamp taken straight from a coarse clock
  // could repeat.
  for (int i = 0; i < 3; ++i) {
    int64_t before = g.timeStamp;
    updateGraphRecord(g);
    EXPECT_NE(graph("g").timeStamp, before);
  }
}

TEST_F(Graphs, ACopyHasBlankNodesOfItsOwn) {
  DBgraph source = loadGraphRecord(create("g", "_a p _b  s p _a  s p 'x"));
  source.ontology = true;
  updateGraphRecord(source);
  Triples triples = triplesOf("g");

  // "g#" is another spelling of "g", so the graph is copied onto itself. That must leave its
  // triples and even its time stamp alone.
  copyGraph("g#", source.id);
  EXPECT_EQ(triplesOf("g"), triples);
  EXPECT_EQ(graph("g").timeStamp, source.timeStamp);

  copyGraph("new", source.id);
  // The target already has a node _a, so the source's _a arrives as _genid2, while _b is free and
  // keeps its label. The triple s p 'x is in both graphs and stays single. Three nodes result: _a,
  // _genid2 and _b.
  create("old", "_a q o  s p 'x");
  copyGraph("old", source.id);
  // With the source deleted and the store reopened, the copies can only be read if they do not
  // depend on the source's blank nodes.
  deleteGraph(source.id);
  reopen();

  EXPECT_EQ(triplesOf("new"), triples);
  EXPECT_TRUE(graph("new").ontology);
  EXPECT_EQ(graph("new").source, "a test");
  EXPECT_EQ(graph("new").blankCount, 2);
  EXPECT_EQ(triplesOf("old"), (Triples{"_a q o", "_genid2 p _b", "s p _genid2", "s p 'x"}));
  EXPECT_EQ(graph("old").blankCount, 3);
}

TEST_F(Graphs, ABlankNodeCarriedIntoItsOwnGraphStaysItself) {
  DBgraph g = loadGraphRecord(create("g", "_a p _b"));
  BlankNodeCopier copier(g);
  // Source and target are the same graph here, so no node may be replaced by a fresh one.
  forEachTriple(g, [&](const DBtripleKey& triple) { EXPECT_EQ(copier.carry(triple), triple); });
}

TEST_F(Graphs, RenamingMovesTheNameAndItsResource) {
  GraphRef id = create("g", "s p o");
  // The new name is the URI of a registered namespace, and the renamed record must refer to that
  // namespace as well as to the resource of its new URI.
  NamespaceRef nspace = createNamespace("http://store.test/h#", "h");
  renameGraph("h#", id);
  EXPECT_FALSE(findGraph("g"));
  EXPECT_EQ(triplesOf("h#"), Triples{"s p o"});
  EXPECT_EQ(graph("h#").nspace, nspace);
  EXPECT_EQ(graph("h#").resource, findResource("http://store.test/h#"));
}

TEST_F(Graphs, TheDefaultGraphCannotBeDeletedOrRenamed) {
  GraphRef id = theStore().root.defaultGraph;
  EXPECT_EQ(errorOf([&] { deleteGraph(id); }), "default graph could be deleted");
  EXPECT_EQ(errorOf([&] { renameGraph("g", id); }), "default graph could be deleted");
  // Both refusals must come before anything is written.
  EXPECT_FALSE(theStore().isModified());
}

TEST_F(Graphs, ReplacingAndDeletingGiveBackAllButTheRecord) {
  std::string text;
  // This makes 500 triples with 1000 blank nodes. Their predicate p is already used by the first
  // graph, so the text brings in no named resource that would outlast it.
  for (int i = 0; i < 500; ++i) text += "[] p [] ";
  create("g", "s p o");
  theStore().commit();
  size_t objects = auditSpace(theStore());

  // The large text replaces itself within one transaction, then the small one replaces it in the
  // next. The audit must come back to the starting number, so no blank node or index page may be
  // left behind.
  create("g", text);
  create("g", text);
  theStore().commit();
  create("g", "s p o");
  theStore().commit();
  EXPECT_EQ(auditSpace(theStore()), objects);
  EXPECT_EQ(graph("g").blankCount, 0);

  change("g", true, text);
  deleteGraph(findGraph("g"));
  EXPECT_FALSE(findGraph("g"));
  create("g", "s p o");
  theStore().commit();
  // The deleted graph leaves one object, its record, and the new "g" gets another record. Hence
  // one more than before.
  EXPECT_EQ(auditSpace(theStore()), objects + 1);
}

TEST_F(Graphs, Relocation) {
  struct Case {
    std::string before, oldPrefix, newPrefix;
    // Counts triples, not terms: "a/s a/p a/o" adds one although three terms change.
    size_t moved;
    Triples after;
  };
  const Case cases[] = {
      {"a/s p o  s a/p o  s p a/o  a/s a/p a/o  _a p 'http://store.test/a/x",
       "a/",
       "b/",
       4,
       {"b/s p o", "s b/p o", "s p b/o", "b/s b/p b/o", "_a p 'http://store.test/a/x"}},
      {"a#x p abc", "a#", "b#", 1, {"b#x p abc"}},
      {"a#x1 p a#y", "a#x", "b#z", 1, {"b#z1 p a#y"}},
      {"a/s p o  b/s p o", "a/", "b/", 1, {"b/s p o"}},
      {"a/s p o  a/a/s p o", "a/", "a/a/", 2, {"a/a/s p o", "a/a/a/s p o"}},
      {"http://x.org/s p http://x.org.uk/",
       "http://x.org",
       "urn:",
       1,
       {"urn:s p http://x.org.uk/"}},
      {"s p o", "a/", "b/", 0, {"s p o"}},
  };
  for (const Case& c : cases) {
    GraphRef id = create("g", c.before);
    // The commit clears the modified state, so the check below sees the relocation alone.
    theStore().commit();
    EXPECT_EQ(relocateGraph(id, c.oldPrefix, c.newPrefix), c.moved) << c.before;
    EXPECT_EQ(triplesOf("g"), c.after);
    EXPECT_EQ(theStore().isModified(), c.moved > 0);
  }
}

}  // namespace
}  // namespace orlax::test
