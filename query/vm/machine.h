// Runs a program. It backtracks by returning: the machine stack is its stack of choices, one call
// for each pattern on the way to a solution.
//
// - A call leaves the bindings and the active graphs as it found them; not so the registers.
// - Between CLEAR_SPO and a cursor, a register is empty exactly when its term is free.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "query/compile/program.h"
#include "query/compile/triple_deriver.h"
#include "query/syntax/query.h"
#include "query/vm/bindings.h"
#include "query/vm/evaluator.h"
#include "query/vm/result_rows.h"
#include "query/vm/row_sorter.h"

namespace orlax {

class VirtualMachine {
 public:
  // For the program as it is now, and the query's variables, projection and dataset. `deriver` is
  // the one that the program was compiled with.
  VirtualMachine(const Program& program, Query& query, TripleDeriver* deriver, ResultRows& rows);

  // Runs from that instruction over the default graphs. The search ends when there are so many
  // rows; a sort keeps so many. Neither limit may be 0.
  void runProgram(uint32_t start, size_t searchLimit = SIZE_MAX, size_t sortLimit = SIZE_MAX);

  // The triples that an INSERT_INTO or RETRACT_FROM has noted.
  std::span<const DBtripleKey> changeList(uint32_t list) const { return changeLists_[list]; }

 private:
  // The active graphs, and those around the GRAPH block that made them so.
  struct GraphScope {
    std::span<const DBgraph> graphs;
    const GraphScope* outer;
  };

  struct vmState_t {
    Bindings bindings;
    DBtripleKey registers;
    std::vector<uint8_t> flags;
    std::vector<size_t> savedSets;  // marks of the bindings
  };

  // All that return a bool return false when the whole search is to end.
  bool call(uint32_t pc, const GraphScope* scope);
  bool run(uint32_t pc, const GraphScope* scope);
  bool runCursor(const vmInstr_t& cursor, const GraphScope* scope);
  bool runTabled(const vmInstr_t& cursor, const GraphScope* scope);
  bool resume(const DBtripleKey& match, uint32_t pc, const GraphScope* scope);
  bool callWithGraph(const DBgraph& graph, uint32_t pc, const GraphScope* scope);
  bool callForVariable(uint32_t variable, uint32_t pc, const GraphScope* scope);

  // Tells whether to jump.
  bool evaluate(const vmInstr_t& instruction);

  void updateTriple(std::vector<DBtripleKey>& list) const;
  void sortRows(uint32_t keyProgram);

  DBobject registerTerm(uint32_t slot) const;
  // False for a literal in S or P, which nothing matches.
  bool loadRegister(uint32_t slot, const DBobject& term);

  const Program& program_;
  Query& query_;
  TripleDeriver* deriver_;
  ResultRows& rows_;
  size_t searchLimit_ = SIZE_MAX;
  size_t sortLimit_ = SIZE_MAX;

  vmState_t state_;
  Evaluator evaluator_;
  std::optional<RowSorter> sorter_;
  std::vector<std::vector<DBtripleKey>> changeLists_;
};

}  // namespace orlax
