/*
 * Lets tests write a graph as a line of words and read it back in the same form. Text goes through
 * an insert context into the store: create opens or replaces a graph, change adds to or retracts
 * from an existing one, and both hand over to feed. On the way back, triplesIn scans one index and
 * turns its keys into words again. The store belongs to the OpenStore base and is reached through
 * theStore(), so a test works on one open store at a time.
 */
#pragma once

#include <gmock/gmock.h>

#include <set>
#include <sstream>
#include <string>

#include "store/model/insert_context.h"
#include "store/model/term_text.h"
#include "store/model/triples.h"
#include "store/support/error_text.h"
#include "tests/harness/open_store.h"

namespace orlax::test {

// The message of what `action` throws.
template <class Action>
std::string errorOf(Action action) {
  try {
    action();
  } catch (...) {
    // Must be called inside the handler, while the exception is still the current one.
    return currentErrorText();
  }
  return "no error";
}

// Graphs are written as words, three to a triple: _x is a blank node, [] an anonymous one, 'x a
// plain literal, and anything else a URI relative to the store's base.
class Model : public OpenStore {
 protected:
  using Triples = std::multiset<std::string>;

  static DBobject term(CInsertContext& context, const std::string& word) {
    // Words are split at white space, so a literal cannot contain any. It gets neither a datatype
    // nor a language.
    if (word[0] == '\'') return context.literal(word.substr(1), {});
    if (word[0] == '_') return DBobject::ofResource(context.blankNode(word.substr(1)));
    if (word == "[]") return DBobject::ofResource(context.newBlankNode());
    return DBobject::ofResource(context.resolveResource(word));
  }

  static GraphRef feed(CInsertContext& context, const std::string& text) {
    context.setBase(uriParse(kBaseUri));
    std::istringstream words(text);
    // An incomplete triple at the end of the text is dropped without notice.
    for (std::string s, p, o; words >> s >> p >> o;) {
      // Separate statements fix the order in which terms are made. As arguments of one call their
      // order would be unspecified, and the numbers in "[] p []" could come out swapped.
      ResourceRef subject = term(context, s).resource();
      ResourceRef predicate = term(context, p).resource();
      context.applyTriple(subject, predicate, term(context, o));
    }
    context.storeGraph();
    return context.graph().id;
  }

  static GraphRef create(std::string_view uri, const std::string& text = "") {
    CInsertContext context;
    context.openGraph(uri, "a test");
    return feed(context, text);
  }

  static void change(std::string_view uri, bool add, const std::string& text) {
    CInsertContext context;
    // Without the graph the ASSERT returns from here, so feed never runs on an unopened context.
    ASSERT_TRUE(context.openExistingGraph(uri));
    context.setAddMode(add);
    feed(context, text);
  }

  // An empty URI gives the default graph.
  static DBgraph graph(std::string_view uri) { return loadGraphRecord(findGraph(uri)); }

  static std::string word(const DBobject& term) {
    // Only the text is shown, so literals that differ just in datatype or language give the same
    // word.
    if (term.isLiteral()) return "'" + std::string(LiteralView(term.literal()).text());
    ResourceView view(term.resource());
    if (view.isBlank()) return "_" + std::string(view.blankLabel());
    // Cutting off the base gives back the relative word that the test wrote; other URIs stay
    // whole.
    return std::string(view.text().substr(view.text().starts_with(kBaseUri) ? kBaseUri.size() : 0));
  }

  static Triples triplesIn(const DBgraph& graph, TripleOrder order, const dbKeyRange& range = {}) {
    Triples triples;
    for (dbBtreeIterator item(theStore(), tripleIndex(graph, order), range); item.valid();
         item.next()) {
      // Index keys hold the terms in the order of their index. Turning them back makes scans of
      // all three comparable.
      DBtripleKey triple = tripleOfKey(order, item.key());
      triples.insert(word(DBobject::ofResource(triple.subject)) + " " +
                     word(DBobject::ofResource(triple.predicate)) + " " + word(triple.object));
    }
    return triples;
  }

  // Also checks that the three indexes and the stored count agree.
  static Triples triplesOf(std::string_view uri) {
    DBgraph stored = graph(uri);
    Triples triples = triplesIn(stored, TripleOrder::kSpo);
    EXPECT_EQ(triplesIn(stored, TripleOrder::kPos), triples);
    EXPECT_EQ(triplesIn(stored, TripleOrder::kOsp), triples);
    EXPECT_EQ(stored.tripleCount, triples.size());
    return triples;
  }
};

}  // namespace orlax::test
