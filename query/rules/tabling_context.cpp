/*
 * Passes calls given as store keys to a solver in coded form, and turns the coded answers back
 * into sorted keys. There is one solver for each sequence of graph ids, built when it is first
 * asked for. The decoded list stays in the answer table, so that a repeated call need not decode
 * and sort again.
 */
#include "query/rules/tabling_context.h"

#include <algorithm>

#include "store/engine/btree_key.h"
#include "store/engine/database.h"

namespace orlax {
namespace {

std::vector<DBtripleKey> sortedKeys(std::span<const CodedTriple> triples, const TermCodes& codes) {
  std::vector<DBtripleKey> keys;
  keys.reserve(triples.size());
  for (const CodedTriple& triple : triples) keys.push_back(codes.decode(triple));
  std::sort(keys.begin(), keys.end(), [](const DBtripleKey& a, const DBtripleKey& b) {
    return keyLess(recordBytes(a), recordBytes(b));
  });
  return keys;
}

}  // namespace

bool CTablingContext::isTabledPattern(const triple_t& pattern) const {
  CodedTriple constants{};
  for (Slot slot : kSlots) {
    const term_t& term = pattern.terms[slot];
    if (!term.isVariable()) constants[slot] = codes_.encode(term.value);
  }
  return program_.mayAnswer(constants);
}

std::span<const DBtripleKey> CTablingContext::answers(const DBtripleKey& call,
                                                      std::span<const DBgraph> graphs) {
  CAnswerTable& table = solverFor(graphs).getAnswerTable(codes_.encode(call));
  // This needs a complete table, since answers added later would not reach a filled list.
  if (table.sortedAnswers.empty()) table.sortedAnswers = sortedKeys(table.answers.keys(), codes_);
  return table.sortedAnswers;
}

Solver& CTablingContext::solverFor(std::span<const DBgraph> graphs) {
  // The order counts: graphs 1, 2 and graphs 2, 1 get separate solvers.
  graphIds_.clear();
  for (const DBgraph& graph : graphs) graphIds_.push_back(graph.id);
  return solvers_.try_emplace(graphIds_, program_, codes_, graphs).first->second;
}

}  // namespace orlax
