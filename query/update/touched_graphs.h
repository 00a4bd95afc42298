// The graphs that an update writes to. There is one copy of each record, whose counts are true at
// all times; the stored record is behind until writeRecords(), but its indexes are the same, so a
// search may read it.
#pragma once

#include <map>
#include <string_view>

#include "store/model/graph.h"

namespace orlax {

struct TouchedGraph {
  DBgraph record;
  bool modified = false;
};

class TouchedGraphs {
 public:
  // Null when the IRI names no graph. The entry lasts until its graph is dropped.
  TouchedGraph* find(std::string_view iri);

  void drop(TouchedGraph& graph);

  // Gives each modified graph its counts and a new time stamp.
  void writeRecords();

 private:
  std::map<GraphRef, TouchedGraph> graphs_;
};

}  // namespace orlax
