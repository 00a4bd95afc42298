/*
 * Translates between a DBgraph and its stored record, and keeps the root's graph index leading
 * from URIs to records. A new graph gets its indexes in prepareGraph and can be filled, but
 * findGraph meets it only after createGraphRecord has stored the record and entered the URI. Later
 * changes rewrite that record under the same id.
 */
#include "store/model/field_reader.h"
#include "store/model/graph.h"
#include "store/model/indexes.h"
#include "store/model/names.h"
#include "store/model/record_buffer.h"
#include "store/model/terms.h"
#include "store/support/date_time.h"

namespace orlax {
namespace {

// The order must match loadGraphRecord. The reader checks a field's kind and not its meaning, so
// swapping two references, such as spoIndex and posIndex, on one side would go unnoticed.
void encodeGraph(CRecordBuffer& record, const DBgraph& graph) {
  record.appendReference(graph.blankIndex);
  record.appendReference(graph.spoIndex);
  record.appendReference(graph.posIndex);
  record.appendReference(graph.ospIndex);
  record.appendInt32(graph.ontology);
  record.appendReference(graph.nspace);
  record.appendInt32(graph.tripleCount);
  record.appendInt32(graph.blankCount);
  record.appendInt64(graph.timeStamp);
  record.appendBytes(graph.uri);
  record.appendBytes(graph.source);
  record.appendReference(graph.resource);
}

// No label is entered twice, so only the stored flag tells the two kinds of blank index apart.
void createIndexes(DBgraph& graph, bool uniqueBlankIndex) {
  graph.spoIndex = dbBtree::create(theStore(), /*unique=*/true);
  graph.posIndex = dbBtree::create(theStore(), /*unique=*/true);
  graph.ospIndex = dbBtree::create(theStore(), /*unique=*/true);
  graph.blankIndex = dbBtree::create(theStore(), uniqueBlankIndex);
}

}  // namespace

GraphRef findGraph(std::string_view uri) { return {findByName(theStore().root.graphIndex, uri)}; }

std::vector<GraphRef> listGraphs() { return listIndex<DBgraph>(theStore().root.graphIndex); }

DBgraph loadGraphRecord(GraphRef id) {
  DBfieldReader record(id.oid, theStore().tables.graph);
  // Braced initializers are evaluated from left to right, so the reads follow the order of the
  // fields in the record.
  return {.id = id,
          .blankIndex = record.readReference<dbBtree>(),
          .spoIndex = record.readReference<dbBtree>(),
          .posIndex = record.readReference<dbBtree>(),
          .ospIndex = record.readReference<dbBtree>(),
          .ontology = record.readInt32(),
          .nspace = record.readReference<DBnspace>(),
          .tripleCount = record.readCount(),
          .blankCount = record.readCount(),
          .timeStamp = record.readInt64(),
          .uri = mystring(record.readText()),
          .source = mystring(record.readText()),
          .resource = record.readReference<DBresource>()};
}

DBgraph prepareGraph(std::string_view uri) {
  DBgraph graph;
  graph.uri = resolveName(uri);
  createIndexes(graph, /*uniqueBlankIndex=*/false);
  return graph;
}

GraphRef createGraphRecord(DBgraph& graph) {
  // A graph from prepareGraph keeps the indexes it has, which may already hold triples; spoIndex
  // stands for all four.
  if (!graph.spoIndex) createIndexes(graph, /*uniqueBlankIndex=*/true);
  graph.uri = resolveName(graph.uri);
  graph.timeStamp = currentTime();
  graph.resource = findOrCreateResource(graph.uri);
  CRecordBuffer record(theStore().tables.graph);
  encodeGraph(record, graph);
  graph.id = {record.storeRecord()};
  // The entry needs the id that storing the record yields, so it comes last.
  enterInIndex(theStore().root.graphIndex, graph.uri, graph.id);
  return graph.id;
}

void updateGraphRecord(DBgraph& graph) {
  int64_t now = currentTime();
  // Promises a change, not an increase: if the stamp and the clock are both 500, it writes 501.
  graph.timeStamp = graph.timeStamp == now ? now + 1 : now;
  CRecordBuffer record(theStore().tables.graph);
  encodeGraph(record, graph);
  record.rewriteRecord(graph.id.oid);
}

void storeGraphRecord(DBgraph& graph) {
  // createGraphRecord sets the id, so storing the same copy again rewrites the record.
  if (graph.id) {
    updateGraphRecord(graph);
  } else {
    createGraphRecord(graph);
  }
}

}  // namespace orlax
