// Derivations of 100,000 steps need neither a deep stack nor a table of all pairs.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "formats/turtle/turtle_load.h"
#include "query/interpreter.h"
#include "store/model/triples.h"
#include "store/support/text.h"
#include "tests/harness/open_store.h"
#include "tests/harness/small_stack.h"

namespace orlax {
namespace {

constexpr size_t kSteps = 100'000;

// left and right both derive that one node is reachable from another, recursing on opposite sides.
// Over the whole chain that would be 5,000,050,000 pairs. last holds for the one node without a
// next. The final rule depends on its own negation one step further on, so it has to be settled
// from the end of the chain backwards.
constexpr std::string_view kRules = R"(
  @prefix : <urn:> .
  :left(?a, ?b) :- :next(?a, ?b) .
  :left(?a, ?c) :- :left(?a, ?b), :next(?b, ?c) .
  :right(?a, ?b) :- :next(?a, ?b) .
  :right(?a, ?c) :- :next(?a, ?b), :right(?b, ?c) .
  :last(?a, ?b) :- :next(?a, ?b), not :next(?b, ?c) .
  :last(?a, ?c) :- :next(?a, ?b), :last(?b, ?c), :next(?y, ?c) .
  a(?a, :Odd) :- :next(?a, ?b), not a(?b, :Odd) .
)";

class LongChain : public test::OpenStore {
 protected:
  // Set in the constructor so that it is in place before OpenStore::SetUp runs.
  LongChain() { params.settings.poolSize = 16384; }

  void SetUp() override {
    OpenStore::SetUp();
    DBgraph graph = loadGraphRecord(theStore().root.defaultGraph);
    ResourceRef next = findOrCreateResource("urn:next"), node = findOrCreateResource("urn:n0");
    // Each step links the node before to a new one, which gives urn:n0 to urn:n100000 and 100,000
    // triples.
    for (size_t step = 1; step <= kSteps; ++step) {
      ResourceRef following = findOrCreateResource("urn:n" + std::to_string(step));
      addOrRetractTriple(graph, true, {node, next, DBobject::ofResource(following)});
      node = following;
    }
    COutStream messages;
    ASSERT_TRUE(createRuleSetFromText(kRules, messages, "urn:rules")) << messages.view();
  }

  // What ?x is in each solution.
  static std::vector<DBobject> solve(std::string_view pattern) {
    std::vector<DBobject> terms;
    test::runOnSmallStack([&] {
      COutStream messages;
      CSPARQLinterpret query(&messages);
      EXPECT_TRUE(
          query.execute(concat("PREFIX : <urn:> SELECT ?x FROM RULES :rules {", pattern, "}")))
          << messages.view();
      // The terms are copied out here because the query ends with the thread's work. Only ?x is
      // selected, so it is column 0.
      for (size_t row = 0; row < query.rowCount(); ++row) terms.push_back(query.row(row)[0]);
    });
    return terms;
  }
};

// This is the order of the raw bytes, which says nothing about how the terms compare as values.
bool bytesLess(const DBobject& a, const DBobject& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

TEST_F(LongChain, IsFollowedToItsEnd) {
  std::vector<DBobject> reached = solve(":n0 :left ?x");
  EXPECT_EQ(reached.size(), kSteps);
  EXPECT_TRUE(std::is_sorted(reached.begin(), reached.end(), bytesLess));
  // The other recursion must give the same terms in the same order, not just as many.
  EXPECT_TRUE(solve(":n0 :right ?x") == reached);

  // Asked from the far end, the starts are n0 to n99999.
  EXPECT_EQ(solve("?x :right :n100000").size(), kSteps);
  EXPECT_EQ(solve(":n0 :last ?x").size(), 1U);
  // n100000 has no next and is not odd, so n99999 is, n99998 is not, and so on down: n1 is odd and
  // n0 is not.
  EXPECT_EQ(solve(":n0 a :Odd").size(), 0U);
  EXPECT_EQ(solve(":n1 a :Odd").size(), 1U);
}

}  // namespace
}  // namespace orlax
