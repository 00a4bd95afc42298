#pragma once

#include "query/compile/program.h"
#include "query/syntax/variables.h"
#include "store/support/out_stream.h"

namespace orlax {

// One line for each instruction, and an empty one wherever control does not run on.
void dumpCode(COutStream& out, const Program& program, const VariableTable& variables);

}  // namespace orlax
