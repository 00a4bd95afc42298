/*
 * Collects the subjects from the query and from the solutions, then replaces the rows by the
 * triples found for them. The subjects are copied into a set first, because the rows they come
 * from are given up.
 */
#include "query/vm/describe.h"

#include <set>

#include "query/vm/cursors.h"

namespace orlax {

void expandDescribe(const Query& query, ResultRows& rows) {
  std::set<ResourceRef> subjects(query.describedIris.begin(), query.describedIris.end());
  for (size_t row = 0; row < rows.count(); ++row) {
    for (const DBobject& cell : rows[row]) {
      if (cell.isResource()) subjects.insert(cell.resource());
    }
  }
  rows.select({});

  static constexpr uint32_t kColumns[] = {kSubjectSlot, kPredicateSlot, kObjectSlot};
  for (ResourceRef subject : subjects) {
    CCursorS::run(query.dataset.defaultGraphs(), {subject, {}, {}}, [&](const DBtripleKey& triple) {
      const DBobject terms[] = {DBobject::ofResource(triple.subject),
                                DBobject::ofResource(triple.predicate), triple.object};
      // A triple held by two default graphs is visited twice, and this keeps one row of it.
      rows.insertDistinct(terms, kColumns);
      return true;
    });
  }
  rows.moveSetToRows();
}

}  // namespace orlax
