// No query overflows the stack: the largest that are accepted run on a small one, and those beyond
// are refused.

#include <gmock/gmock.h>

#include <string>

#include "query/compile/pattern_compiler.h"
#include "query/interpreter.h"
#include "query/syntax/parser.h"
#include "store/model/triples.h"
#include "store/support/text.h"
#include "tests/harness/open_store.h"
#include "tests/harness/small_stack.h"

namespace orlax {
namespace {

// Both limits are taken from the code under test, but the expected messages spell them out as 512
// and 128.
constexpr int kPatterns = PatternCompiler::kMaxPatternsInSequence;
constexpr int kNesting = SparqlParser::kMaxNesting;

std::string repeated(std::string_view text, int count) {
  std::string all;
  while (count-- > 0) all += text;
  return all;
}

class QueryLimits : public test::OpenStore {
 protected:
  // One triple with the same node in all three places is enough for the patterns below to match.
  void SetUp() override {
    OpenStore::SetUp();
    DBgraph graph = loadGraphRecord(theStore().root.defaultGraph);
    ResourceRef node = findOrCreateResource("urn:n");
    addOrRetractTriple(graph, true, {node, node, DBobject::ofResource(node)});
  }

  // The messages of ASK { pattern }, or its answer.
  static std::string ask(const std::string& pattern) {
    std::string reply;
    // The references captured here stay valid because runOnSmallStack joins its thread before it
    // returns.
    test::runOnSmallStack([&] {
      COutStream messages;
      CSPARQLinterpret query(&messages);
      bool executed = query.execute("ASK {" + pattern + "}");
      reply = executed ? booleanText(query.askAnswer()) : messages.view();
    });
    return reply;
  }
};

TEST_F(QueryLimits, PatternsInSequence) {
  for (const char* pattern : {"[] ?p ?o .", "?s ?p [] .", "?s ?p ?o .", "OPTIONAL {}",
                              "{} UNION {}", "GRAPH <> {}", "GRAPH ?s {}"}) {
    SCOPED_TRACE(pattern);
    // One pattern and 511 repeats make the 512 that are still accepted; the next line goes one
    // beyond.
    EXPECT_EQ(ask("?s ?p ?o ." + repeated(pattern, kPatterns - 1)), "true");
    EXPECT_EQ(ask(repeated(pattern, kPatterns + 1)), "ERROR: more than 512 patterns to join\n");
  }
}

TEST_F(QueryLimits, Nesting) {
  // The query is before, open repeated, core, close repeated, after. At depth 2 the second shape
  // gives OPTIONAL {OPTIONAL {}}.
  struct Shape {
    const char *before, *open, *core, *close, *after = "";
  };
  for (const Shape& shape : std::initializer_list<Shape>{
           {"", "{", "?s ?p ?o", "}"},
           {"", "OPTIONAL {", "", "}"},
           {"", "{} UNION {", "", "}"},
           {"?s ?p ", "[ ?p ", "?o", "]"},
           {"{} UNION { ?s ?p ", "(", "?o", ")", "}"},
           {"FILTER ", "(", "1", ")"},
           {"FILTER ", "str(", "1", ")"},
           {"FILTER ", "(true = ", "true", ")"},
           {"FILTER (", "1 + ", "1", "", ")"},
       }) {
    auto nested = [&](int depth) {
      return ask(shape.before + repeated(shape.open, depth) + shape.core +
                 repeated(shape.close, depth) + shape.after);
    };
    SCOPED_TRACE(shape.open);
    // The repeats stand inside the braces that ask adds, and in some shapes inside another
    // bracket, so 126 of them are tried against the limit of 128.
    EXPECT_EQ(nested(kNesting - 2), "true");
    EXPECT_THAT(nested(100'000), testing::EndsWith("\nnested more than 128 deep\n"));
  }
}

TEST_F(QueryLimits, WidthCostsNoStack) {
  // The stored object is a resource and not 1, so only the last alternative has a match.
  EXPECT_EQ(ask(repeated("{ ?s ?p 1 } UNION ", 20'000) + "{ ?s ?p ?o }"), "true");
  // Each comparison has an unbound ?s and is an error, yet an error or true is true, so the final
  // 1 decides.
  EXPECT_EQ(ask("FILTER (" + repeated("?s = 1 || ", 20'000) + "1)"), "true");
  // A filter applies to its whole group, so ?s counts as bound although the pattern comes last.
  EXPECT_EQ(ask(repeated("FILTER bound(?s) ", 20'000) + "?s ?p ?o"), "true");
  EXPECT_EQ(ask(repeated("[] . ", 20'000)), "ERROR: more than 4096 variables and blank nodes\n");
}

}  // namespace
}  // namespace orlax
