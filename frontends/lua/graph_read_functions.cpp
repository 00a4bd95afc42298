/*
 * Reads graphs for Lua: their records, their triples and whether two of them are equal. Records
 * and triples are first copied out of the store in a read transaction, as GraphInfo or CopiedRows,
 * and only then turned into Lua values or printed text. loadInfo and loadGraphArgument open no
 * transaction themselves, so their callers must hold one.
 */
#include <optional>
#include <vector>

#include "frontends/lua/functions.h"
#include "frontends/lua/listing.h"
#include "frontends/lua/lua_values.h"
#include "frontends/lua/printing.h"
#include "frontends/transaction.h"
#include "store/model/graph_equality.h"
#include "store/model/triples.h"
#include "store/support/date_time.h"

namespace orlax {
namespace {

struct GraphInfo {
  DBgraph graph;
  // Empty when the graph has no namespace; pushInfo then leaves the field out.
  std::optional<mystring> usualPrefix;
  bool isDefault;
};

GraphInfo loadInfo(GraphRef id) {
  GraphInfo info{loadGraphRecord(id), std::nullopt, id == theStore().root.defaultGraph};
  if (info.graph.nspace) info.usualPrefix = loadNamespace(info.graph.nspace).prefix;
  return info;
}

// No value means an unknown graph, which graphExists and graphInfos answer without an error,
// unlike the callers of loadGraphArgument.
std::optional<GraphInfo> readInfo(std::string_view uri) {
  ReadTransaction transaction;
  const GraphRef id = findGraph(uri);
  if (!id) return std::nullopt;
  return loadInfo(id);
}

std::vector<GraphInfo> readAllInfos() {
  ReadTransaction transaction;
  std::vector<GraphInfo> infos;
  for (GraphRef id : listGraphs()) infos.push_back(loadInfo(id));
  return infos;
}

void pushInfo(LuaStack& lua, const GraphInfo& info) {
  const DBgraph& graph = info.graph;
  lua.pushTable();
  lua.setField("tripleCount", graph.tripleCount);
  lua.setField("blankCount", graph.blankCount);
  setTimeStamp(lua, graph.timeStamp);
  if (info.usualPrefix) lua.setField("usualPrefix", *info.usualPrefix);
  lua.setField("uri", graph.uri);
  // This field and the type are set only when they apply, so Lua reads nil and not false for other
  // graphs.
  if (info.isDefault) lua.setField("DEFAULT_GRAPH", true);
  if (graph.ontology) lua.setField("type", "ontology");
  lua.setField("source", graph.source);
}

DBgraph loadGraphArgument(std::string_view uri) {
  const GraphRef id = findGraph(uri);
  if (!id) raiseLuaError("unknown graph ", uri);
  return loadGraphRecord(id);
}

int triples(LuaCall& call, ValueForm form) {
  requireOpenStore();
  const std::string_view uri = call.string(1);
  // Declared before the rows because it must outlive them: they keep a reference to it and point
  // at its texts.
  CResultArena texts;
  CopiedRows rows(texts);
  {
    ReadTransaction transaction;
    forEachTriple(loadGraphArgument(uri),
                  [&](const DBtripleKey& triple) { rows.addTriple(triple); });
  }
  pushRows(call, rows, form);
  return 1;
}

// Both graphs are looked up under one transaction, which has ended by the time graphEqual calls
// equal().
GraphComparison readForComparison(std::string_view firstUri, std::string_view secondUri) {
  ReadTransaction transaction;
  const DBgraph first = loadGraphArgument(firstUri);
  return {first, loadGraphArgument(secondUri)};
}

}  // namespace

int graphList(LuaCall& call) {
  const std::vector<GraphInfo> infos = readAllInfos();
  call.pushTable(0, int(infos.size()));
  for (const GraphInfo& info : infos) {
    pushInfo(call, info);
    call.popIntoField(info.graph.uri);
  }
  return 1;
}

int graphPrint(LuaCall& call) {
  requirePrint(call);
  COutStream out;
  out << "Triples  | Time Stamp           | URI     (source)\n"
      << "---------+----------------------+--------------------\n";
  for (const GraphInfo& info : readAllInfos()) {
    const DBgraph& graph = info.graph;
    // A count of 42 gets five spaces before it, which with the two after it fill the nine columns
    // up to the bar. A count of more than seven digits pushes the rest of its line to the right.
    out << rightAligned(graph.tripleCount, 7) << "  | " << formatDateTime(graph.timeStamp) << " | "
        << uriAndSource(graph.uri, graph.source) << '\n';
  }
  printCollectedText(call, out.view());
  return 0;
}

int graphTriples(LuaCall& call) { return triples(call, ValueForm::kPlain); }
int graphTriplesTyped(LuaCall& call) { return triples(call, ValueForm::kTyped); }

int graphExists(LuaCall& call) { return call.results(readInfo(call.string(1)).has_value()); }

int graphInfos(LuaCall& call) {
  const std::optional<GraphInfo> info = readInfo(call.string(1));
  // An unknown graph gives no result at all, which reads as nil when Lua assigns the call to a
  // variable.
  if (!info) return 0;
  pushInfo(call, *info);
  return 1;
}

int graphEqual(LuaCall& call) {
  requireOpenStore();
  const std::string_view first = call.string(1);
  return call.results(readForComparison(first, call.string(2)).equal());
}

}  // namespace orlax
