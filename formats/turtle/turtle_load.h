// Loading Turtle, N-Triples and rule texts into the store.
//
// - The caller holds the exclusive lock of an open store.
// - A failure, of the text or of the store, is told in `messages` and gives false.
// - All but updateGraphFromTurtle commit when they succeed and roll back when they fail.
// - Relative IRIs of a text are resolved against the URI of its graph or rule set.
#pragma once

#include <string_view>

#include "store/support/out_stream.h"

namespace orlax {

// Adds the text's triples to a graph that exists, or retracts them. The caller commits or rolls
// back.
bool updateGraphFromTurtle(std::string_view text, std::string_view graphUri, COutStream& messages,
                           bool retract);

// These three create the graph or replace its content. Its source is `source`, the graph's URI
// and the file's name respectively.
bool createGraphFromTurtle(std::string_view text, std::string_view source,
                           std::string_view graphUri, COutStream& messages);
bool importTurtleText(std::string_view text, std::string_view graphUri, COutStream& messages);
bool importTurtleFile(std::string_view fileName, std::string_view graphUri, COutStream& messages,
                      bool timing, bool ontology);

// These two create the rule set or replace it.
bool createRuleSetFromText(std::string_view text, COutStream& messages, std::string_view uri);
bool importRuleSetFromFile(std::string_view fileName, COutStream& messages, std::string_view uri);

}  // namespace orlax
