#include "store/support/avl_tree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace orlax {
namespace {

using Node = CAvlTree::Node;

// Keys of different lengths differ within their length words, so the shorter length is enough.
int compareKeys(const void* a, const void* b) {
  return std::memcmp(a, b,
                     std::min(*static_cast<const uint32_t*>(a), *static_cast<const uint32_t*>(b)));
}

// 0 for a left child, 1 for a right child.
int sideOf(const Node* node) { return node->parent->child[1] == node; }

const Node* leftmost(const Node* node) {
  while (node->child[0]) node = node->child[0];
  return node;
}

void freeSubtree(Node* node) {
  if (!node) return;
  for (Node* child : node->child) freeSubtree(child);
  threadAllocator::free(nullptr, node->key);
  threadAllocator::free(nullptr, node);
}

}  // namespace

void* CAvlTree::findOrInsert(ThreadBlock<void> key) {
  Node* parent = nullptr;
  Node** place = &root_;
  while (*place) {
    parent = *place;
    int order = compareKeys(key.get(), parent->key);
    if (order == 0) return parent->key;
    place = &parent->child[order > 0];
  }
  void* memory = threadAllocator::alloc(heap_, sizeof(Node));
  Node* node = *place = new (memory) Node{key.release(), parent, {}, 0};
  ++count_;
  rebalanceAbove(node);
  return node->key;
}

const Node* CAvlTree::first() const { return root_ ? leftmost(root_) : nullptr; }

const Node* CAvlTree::next(const Node* node) {
  if (node->child[1]) return leftmost(node->child[1]);
  while (node->parent && sideOf(node) == 1) node = node->parent;
  return node->parent;
}

void CAvlTree::clear() {
  // The set may be destroyed by another thread than its own, so its heap is not named here.
  freeSubtree(std::exchange(root_, nullptr));
  count_ = 0;
}

// The subtree at `node` has grown by one level.
void CAvlTree::rebalanceAbove(Node* node) {
  for (Node* parent = node->parent; parent; node = parent, parent = node->parent) {
    int side = sideOf(node);
    int tilt = side ? 1 : -1;
    parent->balance += tilt;
    if (parent->balance == tilt) continue;
    if (parent->balance == 0) return;

    if (node->balance == tilt) {
      rotateUp(node);
      parent->balance = node->balance = 0;
    } else {
      Node* inner = node->child[!side];
      rotateUp(inner);
      rotateUp(inner);
      parent->balance = inner->balance == tilt ? -tilt : 0;
      node->balance = inner->balance == -tilt ? tilt : 0;
      inner->balance = 0;
    }
    return;
  }
}

// Puts `node` in its parent's place, keeping the order of the keys.
void CAvlTree::rotateUp(Node* node) {
  Node* parent = node->parent;
  int side = sideOf(node);
  (parent->parent ? parent->parent->child[sideOf(parent)] : root_) = node;
  node->parent = std::exchange(parent->parent, node);
  parent->child[side] = std::exchange(node->child[!side], parent);
  if (parent->child[side]) parent->child[side]->parent = parent;
}

}  // namespace orlax
