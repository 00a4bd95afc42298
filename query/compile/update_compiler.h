// The operations of an update that search for solutions, to code that notes what they will change.
#pragma once

#include <vector>

#include "query/compile/program.h"
#include "query/syntax/query.h"
#include "query/syntax/update_operation.h"

namespace orlax {

// What an INSERT_INTO or RETRACT_FROM stands for: one triple of a template, in one graph.
struct TemplateChange {
  const triple_t* triple;
  size_t graph;  // an index of the operation's graphs
  bool add;
};

// Appends the operation's code, which starts with every variable unbound. The result is indexed by
// the instructions' lists, and points into the operation.
std::vector<TemplateChange> compileModify(Program& program, const SUpdate_t& operation,
                                          const Query& request);

// The program of a whole request, as "explain" shows it: a main part calls the operations in turn.
class UpdateListing {
 public:
  void add(const SUpdate_t& operation, const Query& request);

  // Ends the program, which is empty when nothing was added.
  const Program& emitMain();

 private:
  Program program_;
  LabelList labels_;
};

}  // namespace orlax
