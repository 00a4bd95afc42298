/*
 * Runs the containers through growth and reuse and compares them with simple models. The tree is
 * checked against a std::set of the same bytes, first on each insertion and then in one walk in
 * order. The array and the arena must keep earlier contents intact while more is added.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>

#include "store/support/avl_tree.h"
#include "store/support/result_arena.h"
#include "store/support/small_array.h"

namespace orlax {
namespace {

// A key begins with its own length as 32 bits, and that length counts these four bytes too.
std::string_view bytesOf(const void* key) {
  return {static_cast<const char*>(key), *static_cast<const uint32_t*>(key)};
}

int checkedHeight(const CAvlTree::Node* node) {
  if (!node) return 0;
  int left = checkedHeight(node->child[0]);
  int right = checkedHeight(node->child[1]);
  EXPECT_EQ(node->balance, right - left);
  EXPECT_LE(std::abs(node->balance), 1);
  return 1 + std::max(left, right);
}

TEST(AvlTree, AgreesWithAStandardSetAndStaysBalanced) {
  std::mt19937 random(1);
  CAvlTree tree;
  std::set<std::string> model;
  for (int i = 0; i < 5000; ++i) {
    // Short keys of 4 to 8 bytes over six byte values bring duplicates; every seventh key is 260
    // bytes long. The values 150 to 250 would expose a comparison of signed characters.
    uint32_t length = i % 7 ? 4 + random() % 5 : 260;
    ThreadBlock<char> key(static_cast<char*>(threadAllocator::alloc(nullptr, length)));
    std::memcpy(key.get(), &length, 4);
    for (uint32_t at = 4; at < length; ++at) key.get()[at] = char(random() % 6 * 50);

    // Copied now, because the key is moved into the tree and may not outlive a duplicate.
    std::string bytes(bytesOf(key.get()));
    void* given = key.get();
    void* kept = tree.findOrInsert(std::move(key));
    ASSERT_EQ(bytesOf(kept), bytes);
    // A new key keeps the block given; a duplicate returns the block already in the tree.
    ASSERT_EQ(kept == given, model.insert(bytes).second);
  }

  ASSERT_EQ(tree.count(), model.size());
  const CAvlTree::Node* node = tree.first();
  for (const std::string& bytes : model) {
    ASSERT_EQ(bytesOf(node->key), bytes);
    // Only the root has no parent, so the recursive check covers the whole tree once.
    if (!node->parent) checkedHeight(node);
    node = CAvlTree::next(node);
  }
  EXPECT_EQ(node, nullptr);
}

TEST(SmallArray, KeepsItsWordsAsItSpillsAndGrows) {
  CSmallArray<size_t> array;
  for (size_t i = 0; i < 1000; ++i) array.push() = i;
  array.resize(5000);
  array[4999] = 1;
  for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(array[i], i);
}

TEST(ResultArena, GivesAlignedPiecesOfAnySizeAndStartsOver) {
  CResultArena arena;
  const char* first = arena.copyText("odd");
  std::span<double> many = arena.allocArray<double>(5000);
  std::span<double> few = arena.allocArray<double>(2);
  std::fill(many.begin(), many.end(), 1.5);
  EXPECT_STREQ(first, "odd");
  // The piece must come zeroed and lie clear of the 5000 values just filled in.
  EXPECT_EQ(few[1], 0);

  arena.reset();
  // After a reset the same address is handed out again, so pointers from before it must not be
  // used.
  EXPECT_EQ(arena.copyText("new"), first);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(arena.alloc(1)) % 8, 0);
}

}  // namespace
}  // namespace orlax
