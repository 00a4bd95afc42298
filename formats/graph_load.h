// The transaction around a load that creates or replaces a graph, whatever the document's format.
#pragma once

#include <functional>

#include "store/support/out_stream.h"

namespace orlax {

class CInsertContext;

// A step that fails writes its own message and returns false.
struct LoadSteps {
  std::function<bool()> open;   // points the insert context at its graph
  std::function<bool()> parse;  // feeds it the document
};

// Runs the steps, writes the graph record and commits. Whatever else ends the load, the store is
// rolled back and the result is false; the text of an exception goes to `messages`. With `timing`,
// a load that got past `open` ends with the timing report. The caller holds the exclusive lock.
bool loadGraph(CInsertContext& target, const LoadSteps& steps, COutStream& messages, bool timing);

// What `step` returns, or false after writing the text of its exception.
bool reportingErrors(COutStream& messages, const std::function<bool()>& step);

}  // namespace orlax
