/*
 * Checks the two entry points for graph isomorphism, matchGraphs on two graphs and
 * halvesAreIsomorphic on one graph holding both. Random small graphs are judged against a search
 * through all renumberings, and large regular ones test depth and the step limit. PlainGraph is
 * the form that the tests build, renumber and compare; sideBySide turns it into the matcher's own
 * representation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

#include "store/model/matching/isomorphism.h"
#include "store/model/matching/match_graphs.h"

namespace orlax {
namespace {

// A step limit that these tests never reach. When the limit runs out, matchGraphs returns nullopt
// and halvesAreIsomorphic throws.
constexpr int64_t kEnough = 1'000'000'000;

struct PlainGraph {
  std::vector<Attribute> nodes;
  // Keyed by source and target, so there is at most one edge in each direction between two nodes,
  // and two graphs with the same numbering compare equal whatever the order of insertion.
  std::map<std::pair<NodeId, NodeId>, Attribute> edges;

  PlainGraph renumbered(const std::vector<NodeId>& numbers) const {
    PlainGraph copy{nodes, {}};
    // Node n of the original becomes node numbers[n] of the copy, so numbers must be a permutation
    // of all node ids.
    for (NodeId node = 0; node < nodes.size(); ++node) copy.nodes[numbers[node]] = nodes[node];
    for (auto [ends, attribute] : edges) {
      copy.edges[{numbers[ends.first], numbers[ends.second]}] = attribute;
    }
    return copy;
  }

  friend bool operator==(const PlainGraph&, const PlainGraph&) = default;
};

ARGraph_impl sideBySide(std::initializer_list<PlainGraph> graphs) {
  ARGEdit edit;
  NodeId first = 0;
  for (const PlainGraph& graph : graphs) {
    for (Attribute attribute : graph.nodes) edit.insertNode(attribute);
    for (auto [ends, attribute] : graph.edges) {
      // Node ids run on from graph to graph: with 4 nodes in the first, node 0 of the second is
      // node 4. The size of the first graph therefore marks where the second half begins.
      edit.insertEdge(first + ends.first, first + ends.second, attribute);
    }
    first += graph.nodes.size();
  }
  return ARGraph_impl(std::move(edit));
}

std::vector<NodeId> identity(size_t size) {
  std::vector<NodeId> numbers(size);
  std::iota(numbers.begin(), numbers.end(), 0);
  return numbers;
}

bool somePermutationFits(const PlainGraph& first, const PlainGraph& second) {
  std::vector<NodeId> numbers = identity(first.nodes.size());
  // next_permutation reaches every order only when it starts from the sorted one, which identity
  // provides. The callers' graphs have at most 6 nodes, so at most 720 orders are tried.
  do {
    if (first.renumbered(numbers) == second) return true;
  } while (std::next_permutation(numbers.begin(), numbers.end()));
  return false;
}

class Matching : public testing::Test {
 protected:
  std::vector<NodeId> permutation(size_t size) {
    std::vector<NodeId> numbers = identity(size);
    std::shuffle(numbers.begin(), numbers.end(), random);
    return numbers;
  }

  // Permutations as edges make all nodes look alike; the extra nodes add some trees.
  PlainGraph randomGraph(NodeId size, int permutations, int extraNodes, Attribute kinds) {
    PlainGraph graph{std::vector<Attribute>(size), {}};
    for (int i = 0; i < permutations; ++i) {
      std::vector<NodeId> next = permutation(size);
      // Each permutation gives every node one edge out and one in, possibly to itself, all with
      // the same attribute. Where two permutations share a pair of ends, the later attribute
      // replaces the earlier.
      for (NodeId node = 0; node < size; ++node) graph.edges[{node, next[node]}] = i % kinds;
    }
    for (NodeId node = size; node < size + extraNodes; ++node) {
      graph.nodes.push_back(random() % kinds);
      // An extra node is tied to one node with a lower number, in either direction, so extras can
      // form trees but no new cycles. The modulus is never zero because size is at least 1.
      std::pair<NodeId, NodeId> ends{node, random() % node};
      if (random() % 2) std::swap(ends.first, ends.second);
      graph.edges[ends] = random() % kinds;
    }
    return graph.renumbered(permutation(graph.nodes.size()));
  }

  void expectAnswer(const PlainGraph& first, const PlainGraph& second, bool isomorphic) {
    ASSERT_EQ(matchGraphs(sideBySide({first}), sideBySide({second}), kEnough), isomorphic);
    ASSERT_EQ(halvesAreIsomorphic(sideBySide({first, second}), first.nodes.size(), kEnough),
              isomorphic);
  }

  // The fixed seed makes a run repeatable, and every test starts from it anew because gtest builds
  // a fixture object for each.
  std::mt19937 random{7};
};

TEST_F(Matching, AgreesWithTryingEveryPermutation) {
  int isomorphic = 0;
  constexpr int kRounds = 3000;
  // A failed ASSERT only leaves expectAnswer, so the loop has to ask for failures itself.
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    NodeId size = 1 + random() % 6;
    int permutations = random() % 4, extraNodes = random() % (7 - size);
    Attribute kinds = 1 + random() % 2;
    PlainGraph first = randomGraph(size, permutations, extraNodes, kinds);
    PlainGraph second = randomGraph(size, permutations, extraNodes, kinds);
    bool expected = somePermutationFits(first, second);
    isomorphic += expected;
    expectAnswer(first, second, expected);
    expectAnswer(first, first.renumbered(permutation(first.nodes.size())), true);
  }
  // Of 3000 pairs, more than 300 and fewer than 2700 must be isomorphic, so that both answers are
  // really exercised.
  EXPECT_GT(isomorphic, kRounds / 10);
  EXPECT_LT(isomorphic, kRounds * 9 / 10);
}

TEST_F(Matching, SearchesGraphsWhoseNodesAllLookAlike) {
  // With 2 permutations and 2 kinds, one permutation's edges have attribute 0 and the other's 1,
  // while all nodes have attribute 0. Single nodes then look nearly alike, and only the way the
  // cycles join tells graphs apart.
  PlainGraph graph = randomGraph(2000, 2, 0, 2);
  expectAnswer(graph, graph.renumbered(permutation(2000)), true);
  expectAnswer(graph, randomGraph(2000, 2, 0, 2), false);
}

TEST_F(Matching, TheSearchGoesAsDeepAsTheGraphIsLarge) {
  constexpr NodeId kSize = 100'000;
  PlainGraph ring{std::vector<Attribute>(kSize), {}};
  // In a single ring every node looks the same, and a match has to follow it through all 100,000
  // nodes. A search that called itself for each node would need a very deep stack. A limit equal
  // to the number of nodes is too small and must give no answer.
  for (NodeId node = 0; node < kSize; ++node) ring.edges[{node, (node + 1) % kSize}] = 0;
  ARGraph_impl graph = sideBySide({ring});
  EXPECT_EQ(matchGraphs(graph, graph, kEnough), true);
  EXPECT_EQ(matchGraphs(graph, graph, kSize), std::nullopt);
}

TEST_F(Matching, ErrorsAreReportedAndThrown) {
  ARGEdit edit;
  for (int i = 0; i < 3; ++i) edit.insertNode(0);
  edit.insertEdge(1, 2, 0);
  testing::internal::CaptureStderr();
  EXPECT_THROW(edit.insertEdge(3, 0, 0), std::runtime_error);
  // A second edge between the same ends is refused even with another attribute, and is reported
  // against parameter 2.
  EXPECT_THROW(edit.insertEdge(1, 2, 5), std::runtime_error);
  PlainGraph ring{{0, 0}, {{{0, 1}, 0}, {{1, 0}, 0}}};
  EXPECT_THROW(halvesAreIsomorphic(sideBySide({ring, ring}), 2, 1), std::runtime_error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: Bad param 1 in ARGEdit::InsertEdge: 3\n"
            "ERROR: Bad param 2 in ARGEdit::InsertEdge: 2\n"
            "ERROR: graphs are too complex to compare\n");
}

}  // namespace
}  // namespace orlax
