// All that the text of one operation of an update says.
#pragma once

#include <stdexcept>
#include <vector>

#include "query/syntax/pattern.h"

namespace orlax {

struct SUpdate_t {
  enum class Kind {
    kInsertData,
    kDeleteData,
    kInsert,
    kDelete,
    kModify,
    kLoad,
    kClear,
    kDrop,
    kCreate
  };

  Kind kind;
  std::vector<mystring> graphs;  // full IRIs, at least one: the default graph's when none is named

  tBlock_t insertTemplate;
  tBlock_t deleteTemplate;
  groupGraph_t where;

  std::vector<mystring> sources;  // of a LOAD
  bool silent = false;
};

// Blank nodes count: they are variables too.
inline bool hasVariableTriple(const tBlock_t& block) {
  bool found = false;
  forEachPatternVariable(block, [&found](uint32_t) { found = true; });
  return found;
}

// Refuses the operation that has just been read. It is reported as a semantic error at that line.
struct OperationRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace orlax
