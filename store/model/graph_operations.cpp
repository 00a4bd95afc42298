#include "store/model/blank_nodes.h"
#include "store/model/graph.h"
#include "store/model/indexes.h"
#include "store/model/names.h"
#include "store/model/terms.h"
#include "store/model/triple_batch.h"
#include "store/support/error_text.h"

namespace orlax {
namespace {

// The root record points at the default graph, and queries find it by the base URI.
void refuseDefaultGraph(GraphRef id) {
  if (id == theStore().root.defaultGraph) throwText("default graph could be deleted");
}

void copyTriples(const DBgraph& source, DBgraph& destination) {
  BlankNodeCopier copier(destination);
  TripleBatch batch(destination);
  forEachTriple(source, [&](const DBtripleKey& triple) { batch.add(copier.carry(triple)); });
  batch.flush();
}

}  // namespace

void copyGraph(std::string_view destinationUri, GraphRef source) {
  GraphRef existing = findGraph(destinationUri);
  if (existing == source) return;
  DBgraph original = loadGraphRecord(source);
  DBgraph copy = existing ? loadGraphRecord(existing) : prepareGraph(destinationUri);
  // A damaged record could have the walk change the very tree that it reads.
  for (dbRef<dbBtree> index : {copy.spoIndex, copy.posIndex, copy.ospIndex, copy.blankIndex}) {
    if (index == original.spoIndex) theStore().damaged();
  }
  copyTriples(original, copy);
  if (existing) {
    copy.tripleCount = countIndexEntries(copy.spoIndex);
    copy.blankCount = countIndexEntries(copy.blankIndex);
  } else {
    copy.ontology = original.ontology;
    copy.source = original.source;
    copy.blankCount = original.blankCount;
  }
  storeGraphRecord(copy);
}

void renameGraph(std::string_view newUri, GraphRef id) {
  refuseDefaultGraph(id);
  DBgraph graph = loadGraphRecord(id);
  removeFromIndex(theStore().root.graphIndex, graph.uri, id);
  graph.uri = resolveName(newUri);
  graph.resource = findOrCreateResource(graph.uri);
  graph.nspace = findNamespaceByUri(graph.uri);
  enterInIndex(theStore().root.graphIndex, graph.uri, id);
  updateGraphRecord(graph);
}

void clearGraph(DBgraph& graph) {
  for (dbRef<dbBtree> index : {graph.spoIndex, graph.posIndex, graph.ospIndex}) {
    dbBtree::purge(theStore(), index);
  }
  graph.tripleCount = 0;
  freeBlankNodes(graph);
}

// The record stays allocated, out of the index's reach, so its id never comes to mean anything
// else.
void dropGraph(DBgraph& graph) {
  refuseDefaultGraph(graph.id);
  clearGraph(graph);
  for (dbRef<dbBtree> index : {graph.spoIndex, graph.posIndex, graph.ospIndex, graph.blankIndex}) {
    dbBtree::drop(theStore(), index);
  }
  removeFromIndex(theStore().root.graphIndex, graph.uri, graph.id);
}

void deleteGraph(GraphRef id) {
  DBgraph graph = loadGraphRecord(id);
  dropGraph(graph);
}

}  // namespace orlax
