/*
 * Compiles an update into code that runs its patterns and notes, for each solution, the template
 * triples to add or remove. The WHERE part goes first, since the templates need its variable
 * states and its code has to run on into theirs. To list several operations in one program, each
 * is appended as a routine, and a main part at the end calls them in the order added.
 */
#include "query/compile/update_compiler.h"

#include "query/compile/pattern_compiler.h"
#include "store/support/text.h"

namespace orlax {
namespace {

using enum Opcode;

class ModifyCompiler {
 public:
  ModifyCompiler(Program& program, const SUpdate_t& operation, const Query& request)
      : program_(program),
        operation_(operation),
        variables_(request.variables),
        patterns_(program, request.variables, request.dataset, nullptr) {}

  std::vector<TemplateChange> compile() && {
    patterns_.compileGroup(operation_.where);
    // GRAPH blocks in the WHERE part may have added graphs already, so the target graphs are
    // counted from here.
    firstGraph_ = uint32_t(program_.graphs.size());
    for (const mystring& iri : operation_.graphs) program_.graphs.emplace_back().uri = iri;
    compileTemplate(operation_.insertTemplate, /*add=*/true);
    compileTemplate(operation_.deleteTemplate, /*add=*/false);
    program_.emit(RETURN);
    program_.changeListCount = uint32_t(changes_.size());
    return std::move(changes_);
  }

 private:
  void compileTemplate(const tBlock_t& block, bool add) {
    for (const auto& child : block.children) {
      const auto& triple = child->as<triple_t>();
      for (Slot slot : {kObjectSlot, kPredicateSlot, kSubjectSlot}) load(slot, triple.terms[slot]);
      for (uint32_t graph = 0; graph < operation_.graphs.size(); ++graph) {
        // There is one list for each triple and graph: two inserted triples and one deleted, with
        // two graphs, give lists 0 to 5. changes_[n] describes list n and borrows its triple from
        // the operation.
        program_.emit(add ? INSERT_INTO : RETRACT_FROM, uint32_t(changes_.size()),
                      firstGraph_ + graph);
        changes_.push_back({&triple, graph, add});
      }
    }
  }

  void load(Slot slot, const term_t& term) {
    if (term.isVariable() && !patterns_.mayBeBound(term.variable)) {
      throw OperationRefused(concat("variable ", variables_.name(term.variable), " is unbounded"));
    }
    patterns_.loadRegister(slot, term);
    // Relies on loadRegister emitting exactly one instruction. A load without a term must not
    // return, or the template's later triples would be lost too.
    program_.code.back().outcome = Outcome::kGoOn;
  }

  Program& program_;
  const SUpdate_t& operation_;
  const VariableTable& variables_;
  PatternCompiler patterns_;
  uint32_t firstGraph_ = 0;
  std::vector<TemplateChange> changes_;
};

}  // namespace

std::vector<TemplateChange> compileModify(Program& program, const SUpdate_t& operation,
                                          const Query& request) {
  return ModifyCompiler(program, operation, request).compile();
}

void UpdateListing::add(const SUpdate_t& operation, const Query& request) {
  if (labels_.empty()) program_.emit(GOTO);
  labels_.push_back(program_.here());
  compileModify(program_, operation, request);
}

const Program& UpdateListing::emitMain() {
  if (labels_.empty()) return program_;
  // Instruction 0 is the GOTO from the first add(), so the program has to be empty before that.
  program_.fixUp(0);
  for (uint32_t label : labels_) program_.emit(CALL, 0, label);
  program_.emit(END);
  return program_;
}

}  // namespace orlax
