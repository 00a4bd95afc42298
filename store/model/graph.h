// Graphs, and the operations on whole graphs.
//
// - A DBgraph is a copy of a record. Adding triples or blank nodes changes the counts in the copy
//   only; its holder writes it back once, before the commit. So a writer keeps one copy of a graph.
// - Nothing here takes the store lock or commits.
// - URIs are names in the sense of names.h: they may be relative to the store's base.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "store/engine/btree.h"
#include "store/model/namespaces.h"
#include "store/model/object.h"
#include "store/support/mystring.h"

namespace orlax {

struct DBgraph;
using GraphRef = dbRef<DBgraph>;

struct DBgraph {
  GraphRef id;  // of the record; none until that is created

  dbRef<dbBtree> blankIndex, spoIndex, posIndex, ospIndex;
  int32_t ontology = 0;  // 1 for an ontology; a file may also hold 2 (graph) and 3 (catalogue)
  NamespaceRef nspace;   // gives the graph's usual prefix
  int32_t tripleCount = 0;
  int32_t blankCount = 0;  // blank nodes made for the graph, in use or not
  int64_t timeStamp = 0;
  mystring uri;
  mystring source;
  ResourceRef resource;  // of the URI
};

GraphRef findGraph(std::string_view uri);

// Every graph, in the order of the URIs.
std::vector<GraphRef> listGraphs();

DBgraph loadGraphRecord(GraphRef id);

// A graph that can take triples but has no record yet.
DBgraph prepareGraph(std::string_view uri);

// Writes the first record of a graph, whose URI must name no other, and sets its id, time stamp and
// resource. A graph that has only its URI and source gets empty indexes.
GraphRef createGraphRecord(DBgraph& graph);

// Rewrites the record, with a time stamp that differs from the one it had.
void updateGraphRecord(DBgraph& graph);

// Creates the record or rewrites it.
void storeGraphRecord(DBgraph& graph);

// Adds the source's triples to the destination, which is created when missing and gets blank nodes
// of its own. Copying a graph onto itself changes nothing.
void copyGraph(std::string_view destinationUri, GraphRef source);

// Frees the triples and the blank nodes. The caller rewrites the record.
void clearGraph(DBgraph& graph);

// These three refuse the default graph: they throw the mystring "default graph could be deleted".
void renameGraph(std::string_view newUri, GraphRef id);  // the new URI must name no graph
void dropGraph(DBgraph& graph);                          // the copy is of no use afterwards
void deleteGraph(GraphRef id);

}  // namespace orlax
