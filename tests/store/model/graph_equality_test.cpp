/*
 * Tests whether two graphs count as equal when their blank nodes, written with a leading
 * underscore, may be matched in any way that keeps all triples. Small cases are written out as
 * text, while large ones are generated by a builder that shuffles its triples. Both kinds are
 * stored as the graphs "first" and "second" and compared in both directions. The large pairs agree
 * in their simple counts, so that only the way nodes hang together tells them apart.
 */
#include "store/model/graph_equality.h"

#include <algorithm>
#include <random>

#include "tests/store/model/model_fixture.h"

namespace orlax::test {
namespace {

class GraphEquality : public Model {
 protected:
  // Both ways round.
  static bool equal(std::string_view first, std::string_view second) {
    bool answer = GraphComparison(graph(first), graph(second)).equal();
    EXPECT_EQ(GraphComparison(graph(second), graph(first)).equal(), answer);
    return answer;
  }

  // The two graphs stay behind under their names, and callers may go on to compare or change them.
  static bool textsAreEqual(const std::string& first, const std::string& second) {
    create("first", first);
    create("second", second);
    return equal("first", "second");
  }
};

// Builds the text of a large graph.
class Shape {
 public:
  // Names are unique within one shape only. Two shapes may share them, as the name of a blank node
  // does not matter to the comparison.
  std::string node() { return "_" + std::to_string(++nodes_); }

  Shape& link(const std::string& from, const std::string& to, const std::string& predicate = "p") {
    triples_.push_back(from + " " + predicate + " " + to + " ");
    return *this;
  }

  // Each list starts at the same named node "s", so calling this twice makes two branches from it.
  Shape& list(int length) {
    std::string cell = "s";
    for (int i = 0; i < length; ++i) {
      std::string next = node();
      link(cell, next).link(next, "'same", "first");
      cell = next;
    }
    return *this;
  }

  // Every node of the rings is linked from each of the hubs, and has `leaves` leaves.
  Shape& rings(int count, int length, const std::vector<std::string>& hubs = {}, int leaves = 0) {
    for (int ring = 0; ring < count; ++ring) {
      std::vector<std::string> nodes(length);
      for (std::string& one : nodes) one = node();
      for (int i = 0; i < length; ++i) {
        link(nodes[i], nodes[(i + 1) % length]);
        for (const std::string& hub : hubs) link(hub, nodes[i], "has");
        for (int leaf = 0; leaf < leaves; ++leaf) link(nodes[i], node(), "leaf");
      }
    }
    return *this;
  }

  // In another order each time, so that the nodes are numbered differently.
  std::string text() {
    // Static, so that successive calls go on with the sequence and two texts of the same shape
    // come in different orders.
    static std::mt19937 random(1);
    std::shuffle(triples_.begin(), triples_.end(), random);
    std::string text;
    for (const std::string& triple : triples_) text += triple;
    return text;
  }

 private:
  int nodes_ = 0;
  std::vector<std::string> triples_;
};

TEST_F(GraphEquality, SmallGraphs) {
  struct Case {
    std::string first, second;
    bool equal;
  };
  // Some unequal pairs look the same from each single node. In "_a p _a  _b p _b" and "_a p _b  _b
  // p _a" every node has one link out and one in, yet the first is two loops and the second one
  // ring.
  const Case cases[] = {
      {"", "", true},
      {"s p o  s p 'o", "s p 'o  s p o", true},
      {"s p o", "s p 'o", false},
      {"s p o", "s p o  s p x", false},
      {"s p o", "s p o  _a p o", false},
      {"_a p _b  s p _a", "s p _y  _y p _x", true},
      {"_a p _b  s p _a", "s p _x  _y p _x", false},
      {"_a p o  s p o", "_a p o  s q o", false},
      {"_a p s", "s p _a", false},
      {"_a p 'x  _a q 'y", "_a p 'y  _a q 'x", false},
      {"_a p 'x  _a q 'x", "_b q 'x  _b p 'x", true},
      {"_a p 'x  _a q 'x", "_a p 'x  _a r 'x", false},
      {"_a p _b  _a q _b", "_b q _a  _b p _a", true},
      {"_a p _b  _a q _b", "_a p _b  _a r _b", false},
      {"_a p _b  _a q _b  _c p _d  _c q _d", "_a p _b  _a q _d  _c p _d  _c q _b", false},
      {"_a p _a  _a q _a", "_b q _b  _b p _b", true},
      {"_a p _a  _b p _b", "_a p _b  _b p _a", false},
      {"_a p _a", "_a q _a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textsAreEqual(c.first, c.second), c.equal) << c.first << " | " << c.second;
    EXPECT_TRUE(equal("first", "first")) << c.first;
  }
}

TEST_F(GraphEquality, BlankNodesThatNoTripleHasDoNotCount) {
  create("first", "_a p o  _gone p o");
  // Takes the triple out again, leaving one triple in each graph.
  change("first", false, "_gone p o");
  create("second", "_b p o");
  EXPECT_TRUE(equal("first", "second"));
}

TEST_F(GraphEquality, TheSearchNeedsNoStore) {
  create("g", "_a p _b  _b p _a");
  // The constructor must take in all it needs from the graphs, since the store is closed before
  // the search begins.
  GraphComparison comparison(graph("g"), graph("g"));
  theStore().close();
  EXPECT_TRUE(comparison.equal());
}

TEST_F(GraphEquality, ManyNodesThatLookAlike) {
  std::vector<std::string> hubs = {"_hub1", "_hub2"};
  // Each hub gets 1200 ring nodes whatever the argument: 2 * 12 + 196 * 6, or 3 * 12 + 194 * 6.
  // The calls (2, 2) and (1, 3) both give 4 long and 392 short rings in all, so only their
  // division between the linked hubs differs.
  auto linkedHubs = [](int longRingsOfOne, int longRingsOfOther) {
    Shape shape = Shape().link("_a", "_b").link("_b", "_a");
    shape.rings(longRingsOfOne, 12, {"_a"}).rings(200 - 2 * longRingsOfOne, 6, {"_a"});
    return shape.rings(longRingsOfOther, 12, {"_b"}).rings(200 - 2 * longRingsOfOther, 6, {"_b"});
  };
  struct Case {
    const char* name;
    Shape shape, other;
  };
  // Both shapes of a pair have equally many nodes: 998 triangles and a ring of 6 make 3000, as do
  // 1000 triangles. In "stars" both have four ring nodes with 1000 leaves each.
  Case cases[] = {
      {"lists", Shape().list(2000).list(2000), Shape().list(1999).list(2001)},
      {"one ring", Shape().rings(1, 5000), Shape().rings(2, 2500)},
      {"stars", Shape().rings(1, 4, {}, 1000), Shape().rings(2, 2, {}, 1000)},
      {"triangles", Shape().rings(1000, 3), Shape().rings(998, 3).rings(1, 6)},
      {"triangles on hubs", Shape().rings(500, 3, hubs),
       Shape().rings(498, 3, hubs).rings(1, 6, hubs)},
      {"rings on linked hubs", linkedHubs(2, 2), linkedHubs(1, 3)},
  };
  for (Case& c : cases) {
    EXPECT_TRUE(textsAreEqual(c.shape.text(), c.shape.text())) << c.name;
    EXPECT_FALSE(textsAreEqual(c.shape.text(), c.other.text())) << c.name;
  }
}

TEST_F(GraphEquality, MoreTermsThan16BitsCanNumber) {
  std::string text;
  // The 66,000 subjects alone exceed the 65,536 values of 16 bits. Each blank node is linked from
  // 22 of them.
  for (int i = 0; i < 66'000; ++i) {
    text += "s" + std::to_string(i) + " p _" + std::to_string(i % 3000) + " ";
  }
  copyGraph("second", create("first", text));
  EXPECT_TRUE(equal("first", "second"));
  // As 65999 % 3000 is 2999, this triple exists. Replacing it keeps the number of triples, but
  // leaves _2999 with 21 subjects and gives _0 23.
  change("second", false, "s65999 p _2999");
  change("second", true, "s65999 p _0");
  EXPECT_FALSE(equal("first", "second"));
}

}  // namespace
}  // namespace orlax::test
