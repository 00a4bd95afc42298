// The graph patterns of the syntax tree. Every node owns its children, which are in text order.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "query/syntax/term.h"

namespace orlax {

struct pattern_t {
  enum class Kind { kBlock = 1, kTriple, kExpression, kUnion, kGraph, kOptional };

  explicit pattern_t(Kind ofKind) : kind(ofKind) {}
  pattern_t(const pattern_t&) = delete;
  virtual ~pattern_t() = default;

  // The node as the class that its kind stands for.
  template <class Node>
  const Node& as() const {
    return static_cast<const Node&>(*this);
  }

  const Kind kind;
};

// The positions of a triple, and the registers of the machine.
enum Slot : uint32_t { kSubjectSlot, kPredicateSlot, kObjectSlot };

struct triple_t : pattern_t {
  triple_t(const resTerm_t& subject, const resTerm_t& predicate, term_t object)
      : pattern_t(Kind::kTriple), terms{subject, predicate, std::move(object)} {}

  std::array<term_t, 3> terms;  // by Slot
};

// A group, whose children are triples, FILTERs and the other kinds of block; a template, whose
// children are triples; or a union, whose children are its alternatives, each a group.
struct tBlock_t : pattern_t {
  explicit tBlock_t(Kind ofKind = Kind::kBlock) : pattern_t(ofKind) {}

  template <class Node, class... Arguments>
  Node& add(Arguments&&... arguments) {
    auto node = std::make_unique<Node>(std::forward<Arguments>(arguments)...);
    Node& added = *node;
    children.push_back(std::move(node));
    return added;
  }

  void addTriple(const resTerm_t& subject, const resTerm_t& predicate, term_t object) {
    add<triple_t>(subject, predicate, std::move(object));
  }

  std::vector<std::unique_ptr<pattern_t>> children;
};

// A WHERE clause.
using groupGraph_t = tBlock_t;

struct patOptional_t : tBlock_t {
  patOptional_t() : tBlock_t(Kind::kOptional) {}
};

struct patGraph_t : tBlock_t {
  explicit patGraph_t(resTerm_t name) : tBlock_t(Kind::kGraph), graph(std::move(name)) {}

  resTerm_t graph;
};

// Calls visit(uint32_t) for every place where the pattern can bind a variable: not for FILTERs.
template <class Visit>
void forEachPatternVariable(const pattern_t& pattern, const Visit& visit) {
  auto visitTerm = [&](const term_t& term) {
    if (term.isVariable()) visit(uint32_t(term.variable));
  };
  if (pattern.kind == pattern_t::Kind::kTriple) {
    for (const term_t& term : pattern.as<triple_t>().terms) visitTerm(term);
  } else if (pattern.kind != pattern_t::Kind::kExpression) {
    if (pattern.kind == pattern_t::Kind::kGraph) visitTerm(pattern.as<patGraph_t>().graph);
    for (const auto& child : pattern.as<tBlock_t>().children) forEachPatternVariable(*child, visit);
  }
}

}  // namespace orlax
