/*
 * Puts a query's program together: pattern code that ends by storing the solution, and for a
 * sorted SELECT a main part that calls this search, collects the rows and sorts them. The main
 * part comes first and jumps over the pattern code, because the search is entered by a CALL and
 * ends in its own RETURN.
 */
#include "query/compile/query_compiler.h"

#include "query/compile/expression_compiler.h"
#include "query/compile/pattern_compiler.h"
#include "store/support/error_text.h"
#include "store/support/text.h"

namespace orlax {
namespace {

using enum Opcode;

void compilePattern(Program& program, const Query& query, const TripleDeriver* deriver) {
  if (query.where.children.empty()) {
    program.emit(END);
    return;
  }
  PatternCompiler(program, query.variables, query.dataset, deriver).compileGroup(query.where);
  program.emit(query.keepsRowsOnce() ? TREE_INSERT : ROW_INSERT);
  program.emit(CLEARSTACK);
  program.emit(RETURN);
}

// The keys are computed from the finished rows, so they can use nothing else.
void compileSortKeys(Program& program, const Query& query) {
  std::vector<bool> projected(query.variables.size());
  for (uint32_t variable : query.projection) projected[variable] = true;

  for (const OrderCondition& condition : query.orderBy) {
    if (!condition.key) throwText("unimplemented sort operation");
    forEachExpressionVariable(*condition.key, [&](uint32_t variable) {
      if (projected[variable]) return;
      throwText(
          concat("only sorting with output variable allowed: ?", query.variables.name(variable)));
    });
    ExpressionCompiler(program).compileOperand(*condition.key);
    program.emit(ROWCMP, !condition.descending);
  }
  program.emit(RETURN);
}

void compileOrderBy(Program& program, const Query& query, const TripleDeriver* deriver) {
  // here() is read before the CALL is added: the CALL is 0, the GOTO 1, and the pattern code
  // starts at 2. SORT_ROWS finds the key code past its RETURN in the same way.
  program.emit(CALL, 0, program.here() + 2);
  uint32_t searched = program.emit(GOTO);
  compilePattern(program, query, deriver);
  program.fixUp(searched);
  program.emit(TREE_2_ROWS);
  program.emit(SORT_ROWS, 0, program.here() + 2);
  program.emit(RETURN);
  compileSortKeys(program, query);
}

}  // namespace

Program compileQuery(const Query& query, const TripleDeriver* deriver) {
  Program program;
  // Only a SELECT is sorted; in another form an ORDER BY is passed over, and its keys are not
  // checked.
  if (query.form == QueryForm::kSelect && !query.orderBy.empty()) {
    compileOrderBy(program, query, deriver);
  } else {
    compilePattern(program, query, deriver);
  }
  return program;
}

}  // namespace orlax
