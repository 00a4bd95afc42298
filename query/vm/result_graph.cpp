/*
 * Turns result rows into triples, one at a time and on demand. The caller keeps the position, and
 * the triple that is handed out is reused for the next one. A DESCRIBE takes its triples straight
 * from the rows; otherwise each row is put into each pattern of the template, and combinations
 * that give no valid triple are passed over.
 */
#include "query/vm/result_graph.h"

#include <algorithm>

#include "store/model/namespace_uris.h"
#include "store/model/term_text.h"
#include "store/support/text.h"

namespace orlax {
namespace {

// A constant that is held in the store is given by its value; any other is given by its spelling
// in the query.
ResultTerm constantTerm(const term_t& term) {
  const Spelling& spelling = term.spelling;
  if (term.isHeld()) return ResultTerm::ofStored(term.value);
  if (!term.value.isLiteral()) return ResultTerm::ofIri(spelling.text);
  // An integer that is too large is a decimal, whatever was written.
  bool isDecimal = term.value.datatype == wellKnown.xsdDecimal;
  return ResultTerm::ofLiteral(spelling.text, isDecimal ? kXsdDecimal : spelling.datatype.view(),
                               spelling.language);
}

}  // namespace

ResultGraph::ResultGraph(const Query& query, const ResultRows& rows)
    : query_(query), rows_(rows), columnOfVariable_(query.variables.size()) {
  for (uint32_t column = 0; column < query.projection.size(); ++column) {
    // A variable outside the projection keeps column 0, so the variables of the template have to
    // be projected.
    columnOfVariable_[query.projection[column]] = column;
  }
}

const ConstructedTriple* ResultGraph::nextTriple(size_t& position) {
  if (query_.form == QueryForm::kDescribe && position < rows_.count()) {
    std::span<const DBobject> cells = rows_[position++];
    triple_.subject = ResultTerm::ofStored(cells[kSubjectSlot]);
    triple_.predicate = ResultTerm::ofStored(cells[kPredicateSlot]);
    triple_.object = ResultTerm::ofStored(cells[kObjectSlot]);
    return &triple_;
  }
  const auto& patterns = query_.constructTemplate.children;
  // Goes through all patterns for one row before the next row. With 3 patterns, position 7 is
  // pattern 1 of row 2, both counted from 0. An empty template makes the product 0, so the
  // division below is never by 0.
  while (position < rows_.count() * patterns.size()) {
    size_t index = position++;
    const auto& pattern = patterns[index % patterns.size()]->as<triple_t>();
    if (instantiate(pattern, index / patterns.size())) return &triple_;
  }
  return nullptr;
}

bool ResultGraph::instantiate(const triple_t& pattern, size_t row) {
  ResultTerm* terms[] = {&triple_.subject, &triple_.predicate, &triple_.object};
  for (Slot slot : {kSubjectSlot, kPredicateSlot, kObjectSlot}) {
    std::optional<ResultTerm> term = termOf(pattern.terms[slot], row, labels_[slot]);
    // An unbound variable, or a stored literal as subject or predicate, drops the triple. Slots
    // filled before that are overwritten by the next attempt.
    if (!term || (slot != kObjectSlot && term->stored.isLiteral())) return false;
    *terms[slot] = *term;
    triple_.isConstant[slot] = !pattern.terms[slot].isVariable();
  }
  const ResultTerm& predicate = triple_.predicate;
  // A variable predicate has to be a stored IRI; neither a stored blank node nor a freshly
  // labelled one will do.
  return triple_.isConstant[kPredicateSlot] ||
         (predicate.kind == ResultTerm::Kind::kStored && !isBlankNode(predicate.stored.resource()));
}

std::optional<ResultTerm> ResultGraph::termOf(const term_t& term, size_t row, std::string& label) {
  if (!term.isVariable()) return constantTerm(term);
  uint32_t column = columnOfVariable_[term.variable];
  const DBobject& cell = rows_[row][column];
  if (!cell.empty()) return ResultTerm::ofStored(cell);
  if (!query_.variables.isHidden(term.variable)) return std::nullopt;
  // With prefix "b", row 0 and column 2 give "b1n3". Patterns filled from the same row thus share
  // the node, while other rows get their own. The "n" keeps row 1, column 12 apart from row 11,
  // column 2.
  label = concat(freshLabelPrefix(), std::to_string(row + 1), "n", std::to_string(column + 1));
  return ResultTerm::ofBlank(label);
}

// More b's than any stored label of the result begins with; an earlier result may have been loaded.
const std::string& ResultGraph::freshLabelPrefix() {
  // The prefix has at least one b, so an empty string means that it is not worked out yet. It is
  // kept from then on, so the rows may not change after that.
  if (!freshLabelPrefix_.empty()) return freshLabelPrefix_;
  size_t longest = 0;
  for (size_t row = 0; row < rows_.count(); ++row) {
    for (const DBobject& cell : rows_[row]) {
      if (!cell.isResource()) continue;
      ResourceView resource(cell.resource());
      if (!resource.isBlank()) continue;
      std::string_view label = resource.blankLabel();
      // A label made up only of b's gives npos, which the inner min turns into its length. Labels
      // "bb3" and "bbb" count 2 and 3, so the prefix becomes "bbbb".
      longest = std::max(longest, std::min(label.find_first_not_of('b'), label.size()));
    }
  }
  return freshLabelPrefix_.assign(longest + 1, 'b');
}

}  // namespace orlax
