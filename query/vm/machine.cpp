/*
 * Executes a program in a loop that calls itself. A cursor looks up the triples that fit the
 * registers and calls the code at its operand for each match. Returning true goes back for the
 * next match, while false passes up through all the calls and ends the search. Bindings,
 * registers, flags and the value stack are shared by all levels, but the active graphs are handed
 * down as an argument. Sorting runs a small key program over each finished row.
 */
#include "query/vm/machine.h"

#include "query/vm/cursors.h"

namespace orlax {

using enum Opcode;

// The braces fill vmState_t in the order of its fields. Flags, saved marks and change lists get
// their number here and are indexed without a check, so the program may not gain more of them
// later.
VirtualMachine::VirtualMachine(const Program& program, Query& query, TripleDeriver* deriver,
                               ResultRows& rows)
    : program_(program),
      query_(query),
      deriver_(deriver),
      rows_(rows),
      state_{Bindings(query.variables.size()),
             {},
             std::vector<uint8_t>(program.flagCount),
             std::vector<size_t>(program.savedSetCount)},
      evaluator_(program),
      changeLists_(program.changeListCount) {}

// The outermost scope has no outer one, so LEAVE_GRAPH may run only in code called with a graph. A
// false from the call just means that the search ended early, and is dropped.
void VirtualMachine::runProgram(uint32_t start, size_t searchLimit, size_t sortLimit) {
  searchLimit_ = searchLimit;
  sortLimit_ = sortLimit;
  GraphScope scope{query_.dataset.defaultGraphs(), nullptr};
  call(start, &scope);
}

inline DBobject VirtualMachine::registerTerm(uint32_t slot) const {
  const DBtripleKey& registers = state_.registers;
  if (slot == kObjectSlot) return registers.object;
  return DBobject::ofResource(slot == kSubjectSlot ? registers.subject : registers.predicate);
}

// An unbound term leaves its register empty, and so free. With ?x bound to the literal 5, loading
// ?x as the subject empties that register and returns false.
inline bool VirtualMachine::loadRegister(uint32_t slot, const DBobject& term) {
  DBtripleKey& registers = state_.registers;
  if (slot == kObjectSlot) {
    registers.object = term;
    return true;
  }
  (slot == kSubjectSlot ? registers.subject : registers.predicate) =
      term.isLiteral() ? ResourceRef() : term.resource();
  return !term.isLiteral();
}

inline bool VirtualMachine::call(uint32_t pc, const GraphScope* scope) {
  size_t mark = state_.bindings.mark();
  bool goOn = run(pc, scope);
  // Happens after a false too, so the bindings are back in place even when the search has ended
  // early.
  state_.bindings.undoTo(mark);
  return goOn;
}

bool VirtualMachine::run(uint32_t pc, const GraphScope* scope) {
  Bindings& bindings = state_.bindings;
  for (const vmInstr_t* code = program_.code.data();;) {
    const vmInstr_t& instruction = code[pc++];
    const uint32_t argument = instruction.argument, word = instruction.word();
    switch (instruction.opcode) {
      case END:
      case RETURN:
        return true;

      case CLEAR_SPO:
        state_.registers = {};
        break;
      case SET_REG_VAR:
        if (loadRegister(argument, bindings[word])) break;
        // A cursor would take the emptied register for a free term and match too much, so the path
        // ends unless the outcome is kGoOn.
        if (instruction.outcome != Outcome::kGoOn) return true;
        break;
      case SET_REG_RES:
      case SET_OBJ_LIT:
        loadRegister(argument, instruction.operand.term);
        // A native literal goes on even if its word is 0. Another operand whose word is 0 ends the
        // path, unless the outcome is kGoOn.
        if (word || instruction.operand.term.isNative()) break;
        if (instruction.outcome != Outcome::kGoOn) return true;
        break;
      case SET_VAR_REG:
        bindings.bind(word, registerTerm(argument));
        break;
      case SET_VAR_RES:
        bindings.bind(argument, instruction.operand.term);
        break;
      case RETURN_IF:
        // For the pattern ?x ?p ?x, the match <a> <p> <b> differs in subject and object and
        // returns here, which sends the cursor on to its next match.
        if (registerTerm(argument) != registerTerm(word)) return true;
        break;
      case SAVEVARS:
        state_.savedSets[argument] = bindings.mark();
        break;
      case RESTOREVARS:
        bindings.undoTo(state_.savedSets[argument]);
        break;

      case GOTO:
        pc = word;
        break;
      case SET_FLAG:
        state_.flags[argument] = word != 0;
        break;
      case IF_FLAG:
        if (state_.flags[argument]) pc = word;
        break;
      case IF_NOTFLAG:
        if (!state_.flags[argument]) pc = word;
        break;
      case CALL:
        if (!call(word, scope)) return false;
        break;
      case CALL_WITH_GRAPH:
        if (!callWithGraph(program_.graphs[word], argument, scope)) return false;
        break;
      case CALL_FOR_VARIABLE:
        if (!callForVariable(word, argument, scope)) return false;
        break;
      case LEAVE_GRAPH:
        // Changes the scope for the rest of this run only; the caller still has its own.
        scope = scope->outer;
        break;

      case CURSOR_EXACT:
      case CURSOR_ALL:
      case CURSOR_ANY:
      case CURSOR_S:
      case CURSOR_SP:
      case CURSOR_P:
      case CURSOR_PO:
      case CURSOR_O:
      case CURSOR_OS:
        // An argument other than 0 asks for derived triples as well. After the last match, control
        // runs on to the instruction behind the cursor.
        if (!(argument ? runTabled(instruction, scope) : runCursor(instruction, scope))) {
          return false;
        }
        break;

      case PUSH:
        evaluator_.push(instruction.operand);
        break;
      case PUSHVAR:
        evaluator_.push({bindings[word]});
        break;
      case CLEARSTACK:
        evaluator_.clear();
        break;
      case COMPUTE:
      case BUILTIN:
      case REGEX:
      case FUNCTION:
      case LT:
      case LE:
      case GT:
      case GE:
      case EQ:
      case NE:
      case TRUTH:
        if (evaluate(instruction)) pc = word;
        break;

      case ROW_INSERT:
        rows_.insertRow(bindings.all(), query_.projection);
        // The test follows the insertion: with a limit of 10, the tenth row is stored and then
        // ends the search. TREE_INSERT has no such test, so a limit does not shorten a search for
        // distinct rows.
        if (rows_.count() >= searchLimit_) return false;
        break;
      case TREE_INSERT:
        rows_.insertDistinct(bindings.all(), query_.projection);
        break;
      case TREE_2_ROWS:
        rows_.moveSetToRows();
        break;
      case SORT_ROWS:
        sortRows(word);
        break;
      case ROWCMP:
        // A false from the sorter ends the key program for this row, and its later keys are not
        // computed.
        if (!sorter_->addKey(evaluator_.pop(), argument)) return true;
        break;

      case INSERT_INTO:
      case RETRACT_FROM:
        updateTriple(changeLists_[argument]);
        break;

      case ROW_RETRACT:
      case NOTNULL:
      case NOP:
        break;
    }
  }
}

inline bool VirtualMachine::resume(const DBtripleKey& match, uint32_t pc, const GraphScope* scope) {
  // Set anew for each match, because the call for the match before may have changed the registers.
  state_.registers = match;
  return call(pc, scope);
}

// The registers that are loaded are those that the cursor's opcode names.
bool VirtualMachine::runCursor(const vmInstr_t& cursor, const GraphScope* scope) {
  // A copy, since the matches overwrite the registers while the search still needs the pattern.
  const DBtripleKey pattern = state_.registers;
  return forEachMatch(scope->graphs, pattern, [this, pc = cursor.word(), scope](const auto& match) {
    return resume(match, pc, scope);
  });
}

bool VirtualMachine::runTabled(const vmInstr_t& cursor, const GraphScope* scope) {
  const DBtripleKey pattern = state_.registers;
  if (pattern == DBtripleKey{}) return runCursor(cursor, scope);
  bool isExact = pattern.subject && pattern.predicate && !pattern.object.empty();
  // A full triple that a graph already holds needs no derivation, and the registers still contain
  // it, so a plain call will do. If no graph holds it, the deriver is asked.
  if (isExact && anyGraphHolds(scope->graphs, pattern)) return call(cursor.word(), scope);
  for (const DBtripleKey& answer : deriver_->answers(pattern, scope->graphs)) {
    if (!resume(answer, cursor.word(), scope)) return false;
  }
  return true;
}

bool VirtualMachine::callWithGraph(const DBgraph& graph, uint32_t pc, const GraphScope* scope) {
  GraphScope inner{{&graph, 1}, scope};
  return call(pc, &inner);
}

// A variable bound to the name of a graph limits the block to that graph. A literal or an unknown
// name gives no solutions, but returns true so that the search goes on. An unbound variable takes
// the name of each named graph in turn.
bool VirtualMachine::callForVariable(uint32_t variable, uint32_t pc, const GraphScope* scope) {
  Bindings& bindings = state_.bindings;
  if (bindings[variable].isLiteral()) return true;
  if (bindings[variable].isResource()) {
    const DBgraph* graph = query_.dataset.graphForResource(bindings[variable].resource());
    return !graph || callWithGraph(*graph, pc, scope);
  }
  size_t mark = bindings.mark();
  for (const DBgraph& graph : query_.dataset.namedGraphs()) {
    bindings.bind(variable, DBobject::ofResource(graph.resource));
    if (!callWithGraph(graph, pc, scope)) return false;
    // The variable was bound before the inner call set its mark, so that call does not undo it.
    bindings.undoTo(mark);
  }
  return true;
}

// COMPUTE and the builtins that give a value jump on success, so the instruction after them is
// reached only on failure. A test jumps when it is true, and on an error only with
// kJumpUnlessFalse. With kPush its value goes on the stack whether it jumps or not.
bool VirtualMachine::evaluate(const vmInstr_t& instruction) {
  if (instruction.opcode == COMPUTE) return evaluator_.evalCompute(char(instruction.argument));
  if (instruction.opcode == BUILTIN && givesValue(Builtin(instruction.argument))) {
    return evaluator_.evalValueBuiltin(Builtin(instruction.argument));
  }
  Truth truth = evaluator_.evalTest(instruction, state_.bindings.all());
  if (instruction.outcome == Outcome::kPush) evaluator_.push(valueOfTruth(truth));
  return truth == Truth::kTrue ||
         (truth == Truth::kError && instruction.outcome == Outcome::kJumpUnlessFalse);
}

// Solutions that differ only in variables which the triple lacks often come in a row.
void VirtualMachine::updateTriple(std::vector<DBtripleKey>& list) const {
  // Only neighbours are compared: the triples T, T, U, T are noted as T, U, T.
  if (list.empty() || list.back() != state_.registers) list.push_back(state_.registers);
}

// The key program sees a row as the bindings of the projected variables.
void VirtualMachine::sortRows(uint32_t keyProgram) {
  Bindings& bindings = state_.bindings;
  size_t mark = bindings.mark();
  sorter_.emplace(query_.orderBy.size(), sortLimit_);
  for (size_t row = 0; row < rows_.count(); ++row) {
    sorter_->beginRow(row);
    for (size_t column = 0; column < query_.projection.size(); ++column) {
      bindings.bind(query_.projection[column], rows_[row][column]);
    }
    // Calls run directly, as the undo below also covers the columns bound above. With a null
    // scope, a key program may hold no cursor or GRAPH instruction.
    run(keyProgram, nullptr);
    bindings.undoTo(mark);
  }
  rows_.select(sorter_->sortRows());
}

}  // namespace orlax
