/*
 * Loads a graph's record when it is first asked for and hands out that same copy from then on.
 */
#include "query/update/touched_graphs.h"

namespace orlax {

TouchedGraph* TouchedGraphs::find(std::string_view iri) {
  GraphRef id = findGraph(iri);
  if (!id) return nullptr;
  auto known = graphs_.find(id);
  if (known == graphs_.end()) known = graphs_.emplace(id, TouchedGraph{loadGraphRecord(id)}).first;
  return &known->second;
}

void TouchedGraphs::drop(TouchedGraph& graph) {
  // Copied because erase() destroys the record that `graph` refers to.
  GraphRef id = graph.record.id;
  dropGraph(graph.record);
  graphs_.erase(id);
}

void TouchedGraphs::writeRecords() {
  for (auto& [id, graph] : graphs_) {
    if (graph.modified) updateGraphRecord(graph.record);
  }
}

}  // namespace orlax
