/*
 * Applies template triples to one graph: deletions go to the store one by one, insertions through
 * a batch that finish() flushes. The graph is marked as modified only if a deletion or the triple
 * count shows a change.
 */
#include "query/update/template_writer.h"

#include "store/model/term_text.h"
#include "store/model/terms.h"
#include "store/model/triples.h"

namespace orlax {
namespace {

// An unheld constant still tells by its value whether it is a literal; its text, datatype and
// language come from the spelling.
DBobject createConstant(const term_t& constant) {
  if (constant.isHeld()) return constant.value;
  const Spelling& spelling = constant.spelling;
  if (!constant.value.isLiteral()) return DBobject::ofResource(findOrCreateResource(spelling.text));
  ResourceRef datatype;
  if (!spelling.datatype.empty()) datatype = findOrCreateResource(spelling.datatype);
  return makeLiteralTerm(spelling.text, datatype, spelling.language, TermMode::kCreate);
}

// A missing term counts only where the template has a variable, since insert() creates missing
// constants. A blank node cannot be a predicate.
bool canBeInserted(const triple_t& triple, const DBtripleKey& terms) {
  const auto& [subject, predicate, object] = triple.terms;
  if (subject.isVariable() && !terms.subject) return false;
  if (object.isVariable() && terms.object.empty()) return false;
  return !predicate.isVariable() || (terms.predicate && !isBlankNode(terms.predicate));
}

}  // namespace

void TemplateWriter::writeData(const tBlock_t& block, bool add) {
  for (const auto& child : block.children) {
    const auto& triple = child->as<triple_t>();
    const auto& [subject, predicate, object] = triple.terms;
    write(triple, {subject.value.resource(), predicate.value.resource(), object.value}, add);
  }
}

void TemplateWriter::write(const triple_t& triple, const DBtripleKey& terms, bool add) {
  if (!add) {
    graph_.modified |= addOrRetractTriple(graph_.record, /*add=*/false, terms);
  } else if (canBeInserted(triple, terms)) {
    insert(triple, terms);
  }
}

void TemplateWriter::insert(const triple_t& triple, DBtripleKey terms) {
  const auto& [subject, predicate, object] = triple.terms;
  if (!subject.isVariable()) terms.subject = createConstant(subject).resource();
  if (!predicate.isVariable()) terms.predicate = createConstant(predicate).resource();
  if (!object.isVariable()) terms.object = createConstant(object);
  // Constants are not blank nodes, and a blank predicate has been refused, so only a variable
  // subject or object can bring one from another graph.
  if (subject.isVariable() || object.isVariable()) terms = blankNodes_.carry(terms);
  // Taken at the first insertion, when the deletions are done: if they bring 10 triples down to 8,
  // finish() compares with 8.
  if (!countBeforeInsertions_) countBeforeInsertions_ = graph_.record.tripleCount;
  insertions_.add(terms);
}

void TemplateWriter::finish() {
  if (!countBeforeInsertions_) return;
  insertions_.flush();
  graph_.modified |= graph_.record.tripleCount != *countBeforeInsertions_;
}

}  // namespace orlax
