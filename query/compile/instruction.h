// The instruction set of the query machine.
//
// Code is in continuation-passing style: what follows a pattern's code is the code of everything
// after the pattern, and an instruction that finds solutions calls it once for each. A test that
// fails returns. All jumps go forward.
#pragma once

#include <cstdint>

#include "query/syntax/term.h"

namespace orlax {

// Each comment gives the argument and the operand ("-" for none), then the effect. S, P and O are
// the registers, L is the index of an instruction, T the top of the value stack and U the value
// below it.
enum class Opcode : uint8_t {
  END,          // returns
  SET_REG_VAR,  // slot, variable: loads a register; returns for a literal in S or P
  SET_REG_RES,  // slot, resource: loads a register; returns for one that the store does not hold
  SET_OBJ_LIT,  // slot, literal: loads O; returns for one that the store does not hold
  SET_VAR_REG,  // slot, variable: binds the variable to a register's term
  SET_VAR_RES,  // variable, resource: binds the variable

  PUSH,        // -, value
  PUSHVAR,     // -, variable
  CLEARSTACK,  // empties the value stack
  COMPUTE,     // operator, L: replaces its operands by the result, and jumps unless that failed

  CALL,         // -, L: runs from L, then goes on
  RETURN,       // returns
  GOTO,         // -, L
  CLEAR_SPO,    // empties the registers
  SAVEVARS,     // set: remembers the bindings
  RESTOREVARS,  // set: goes back to them
  SET_FLAG,     // flag, 0 or 1
  IF_FLAG,      // flag, L: jumps when it is set
  IF_NOTFLAG,   // flag, L: jumps when it is clear
  RETURN_IF,    // slot, slot: returns when the two registers differ

  // tabled, L: calls L for each triple of the active graphs that has the named registers' terms,
  // with the triple in the registers. A tabled cursor also finds what the rules derive.
  CURSOR_EXACT,  // at most once, however many graphs hold the triple
  CURSOR_ALL,    // never tabled
  CURSOR_ANY,    // as the cursor for the registers that are not empty
  CURSOR_S,
  CURSOR_SP,
  CURSOR_P,
  CURSOR_PO,
  CURSOR_O,
  CURSOR_OS,

  ROW_INSERT,   // appends the solution to the rows; ends the search when there are enough
  TREE_INSERT,  // puts the solution in the ordered set
  ROW_RETRACT,  // nothing

  // The tests: they take their operands off the stack and act as their Outcome says.
  BUILTIN,   // built-in, L; one that gives a value acts like COMPUTE
  REGEX,     // holder, L: whether T matches
  FUNCTION,  // extension function, L
  LT,        // -, L: whether U < T
  LE,
  GT,
  GE,
  EQ,
  NE,

  NOTNULL,            // nothing
  CALL_WITH_GRAPH,    // L, graph: calls L with that graph as the only active one
  CALL_FOR_VARIABLE,  // L, variable: likewise for the variable's graph, or for each named graph

  TREE_2_ROWS,  // moves the ordered set to the rows
  SORT_ROWS,    // -, L: runs from L for each row to get its keys, and sorts by them
  ROWCMP,       // 1 ascending or 0 descending: takes T as the next key; returns if the row is out

  // list, graph: notes the registers in that list, to be applied when the search has ended.
  INSERT_INTO,
  RETRACT_FROM,
  NOP,

  LEAVE_GRAPH,  // makes those graphs active again that were before the innermost GRAPH
  TRUTH,        // -, L: a test, the effective boolean value of T
};
static_assert(int(Opcode::CURSOR_EXACT) == 20 && int(Opcode::LT) == 35 && int(Opcode::NOP) == 49);

// The cursor for a pattern of which these terms are known.
constexpr Opcode cursorFor(bool subject, bool predicate, bool object) {
  using enum Opcode;
  constexpr Opcode kCursors[] = {CURSOR_ALL, CURSOR_O,  CURSOR_P,  CURSOR_PO,
                                 CURSOR_S,   CURSOR_OS, CURSOR_SP, CURSOR_EXACT};
  return kCursors[subject * 4 + predicate * 2 + object];
}

// What a test does with its answer, which may also be an error.
enum class Outcome : uint8_t {
  kJumpIfTrue,
  kJumpUnlessFalse,  // for a negated test, which an error must not pass either
  kPush,             // for a test that is an operand
  kGoOn,  // for a template's load: the register stays without a term, in place of a return
};

// A value of an expression. It is cheap to copy: texts are borrowed, or left in the store.
struct vmValue_t {
  DBobject term;
  const Spelling* spelling = nullptr;  // there whenever the term is neither stored nor native
};

struct vmInstr_t {
  // The operand where it is a number: an instruction, a variable, a slot or a graph.
  uint32_t word() const { return operand.term.oid; }

  Opcode opcode;
  Outcome outcome;
  uint32_t argument;
  vmValue_t operand;
};

}  // namespace orlax
