// Compiled code, and all that its instructions refer to. It needs nothing of the syntax tree.
#pragma once

#include <forward_list>
#include <vector>

#include "query/compile/instruction.h"
#include "query/compile/regex_holder.h"
#include "query/function_libraries.h"
#include "store/model/graph.h"

namespace orlax {

// Instructions whose target is not yet known.
using LabelList = std::vector<uint32_t>;

class Program {
 public:
  // The index of the next instruction.
  uint32_t here() const { return uint32_t(code.size()); }

  // Each returns the index of the new instruction.
  uint32_t emit(Opcode opcode, uint32_t argument = 0, uint32_t word = 0,
                Outcome outcome = Outcome::kJumpIfTrue) {
    if (code.empty()) code.reserve(kUsualLength);
    code.push_back({opcode, outcome, argument, {{word, {}, 0}}});
    return here() - 1;
  }
  uint32_t emitConstant(Opcode opcode, uint32_t argument, const term_t& constant) {
    uint32_t index = emit(opcode, argument);
    code.back().operand.term = constant.value;
    if (constant.value.isLiteral() && !constant.value.isNative()) {
      code.back().operand.spelling = &spellings_.emplace_front(constant.spelling);
    }
    return index;
  }

  // Makes the instructions jump to the next one that is emitted.
  void fixUp(uint32_t jump) { code[jump].operand.term.oid = here(); }
  void fixUp(const LabelList& jumps) {
    for (uint32_t jump : jumps) fixUp(jump);
  }

  std::vector<vmInstr_t> code;
  std::vector<regexHolder_t> regexes;
  std::vector<const sparqlFunctionDescr_t*> functions;
  std::vector<DBgraph> graphs;
  uint32_t flagCount = 0;
  uint32_t savedSetCount = 0;
  uint32_t changeListCount = 0;

 private:
  static constexpr size_t kUsualLength = 30;

  std::forward_list<Spelling> spellings_;
};

}  // namespace orlax
