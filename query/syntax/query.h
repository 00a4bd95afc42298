// All that the text of a query says.
#pragma once

#include <optional>
#include <vector>

#include "query/syntax/dataset.h"
#include "query/syntax/expression.h"
#include "query/syntax/prologue.h"
#include "query/syntax/query_form.h"
#include "query/syntax/variables.h"

namespace orlax {

struct OrderCondition {
  Expression key;  // none for a variable that the query has not named before
  bool descending = false;
};

struct Query {
  Prologue prologue;
  VariableTable variables;
  Dataset dataset;

  QueryForm form = QueryForm::kNone;
  Duplicates duplicates = Duplicates::kKept;  // what SELECT says; the other forms say nothing

  // Each solution is kept once for DISTINCT and REDUCED, and always for CONSTRUCT and DESCRIBE.
  bool keepsRowsOnce() const {
    return duplicates != Duplicates::kKept || form == QueryForm::kConstruct ||
           form == QueryForm::kDescribe;
  }

  // The variable of each column: those that SELECT or DESCRIBE lists, or all that are not hidden
  // for "*", or those of CONSTRUCT's template.
  std::vector<uint32_t> projection;

  tBlock_t constructTemplate;
  std::vector<ResourceRef> describedIris;  // those that the store holds
  groupGraph_t where;

  std::vector<OrderCondition> orderBy;
  uint32_t offset = 0;
  std::optional<uint32_t> limit;
};

}  // namespace orlax
