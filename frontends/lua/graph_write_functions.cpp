/*
 * Changes graphs on behalf of Lua: creates, deletes, renames, copies, clears and relocates them,
 * and adds or retracts triples given as Turtle text. Arguments are read before the write
 * transaction opens. Existing graphs that an operation needs by reference are looked up inside it,
 * so the graph that was found is the one that is changed. Parser messages are gathered in a stream
 * and become the text of the Lua error when parsing fails.
 */
#include <string>
#include <vector>

#include "formats/turtle/turtle_load.h"
#include "frontends/lua/functions.h"
#include "frontends/transaction.h"
#include "store/model/graph.h"
#include "store/model/relocation.h"

namespace orlax {
namespace {

GraphRef requireGraph(std::string_view uri) {
  const GraphRef id = findGraph(uri);
  if (!id) raiseLuaError("unknown graph '", uri, "'");
  return id;
}

GraphRef requireSourceGraph(std::string_view uri) {
  const GraphRef id = findGraph(uri);
  if (!id) raiseLuaError("unknown source graph '", uri, "'");
  return id;
}

int addOrRetract(LuaCall& call, bool retract) {
  const std::string_view uri = call.string(1);
  const std::string_view text = call.string(2);
  COutStream messages;
  WriteTransaction transaction;
  // A parse error raises here, so the commit below is reached only after the whole text was
  // accepted.
  if (!updateGraphFromTurtle(text, uri, messages, retract)) {
    raiseLuaError("PARSE ERROR:\n", messages.view());
  }
  transaction.commit();
  return 0;
}

struct UpdateEntry {
  bool retract;
  std::string uri, text;
};

// The text is returned as a copy because the element it belongs to does not stay on the Lua stack.
std::string textElement(LuaStack& lua, int table, int position, std::string_view complaint) {
  StackGuard guard(lua);
  lua_rawgeti(lua.state(), table, position);
  if (!lua.isText(-1)) raiseLuaError(complaint);
  return std::string(lua.text(-1));
}

// An entry is an array of operation, URI and Turtle text; "retract" as its first element gives
// retract = true. The braces are evaluated in order, so a missing URI is reported before a missing
// text.
UpdateEntry readUpdateEntry(LuaStack& lua, int entry) {
  constexpr std::string_view kNoOperation = "expected 'add' or 'retract'";
  if (lua.type(entry) != LUA_TTABLE) raiseLuaError("expected table");
  const std::string operation = textElement(lua, entry, 1, kNoOperation);
  if (operation != "add" && operation != "retract") raiseLuaError(kNoOperation);
  return {operation == "retract", textElement(lua, entry, 2, "expected string (uri)"),
          textElement(lua, entry, 3, "expected turtle update datas")};
}

}  // namespace

int graphCreate(LuaCall& call) {
  const std::string_view uri = call.string(1);
  const std::string_view text = call.string(2);
  COutStream messages;
  WriteTransaction transaction;
  if (!createGraphFromTurtle(text, "", uri, messages)) {
    raiseLuaError("PARSE ERROR\n", messages.view());
  }
  return 0;
}

int graphDelete(LuaCall& call) {
  const std::string_view uri = call.string(1);
  WriteTransaction transaction;
  deleteGraph(requireGraph(uri));
  transaction.commit();
  return 0;
}

int graphRename(LuaCall& call) {
  const std::string_view source = call.string(1);
  const std::string_view destination = call.string(2);
  WriteTransaction transaction;
  const GraphRef id = requireSourceGraph(source);
  // This also refuses a rename to the same URI, since the source was just found under it.
  if (findGraph(destination)) raiseLuaError("destination graph '", destination, "' exists");
  renameGraph(destination, id);
  transaction.commit();
  return 0;
}

int graphCopy(LuaCall& call) {
  const std::string_view source = call.string(1);
  const std::string_view destination = call.string(2);
  WriteTransaction transaction;
  // Only the source is looked up here; the destination is passed on as a URI, without the test
  // that graphRename makes.
  copyGraph(destination, requireSourceGraph(source));
  transaction.commit();
  return 0;
}

int graphClear(LuaCall& call) {
  const std::string_view uri = call.string(1);
  WriteTransaction transaction;
  // This is a local copy of the record, so whatever clearGraph changes in it has to be written
  // back by updateGraphRecord before the commit.
  DBgraph graph = loadGraphRecord(requireGraph(uri));
  clearGraph(graph);
  updateGraphRecord(graph);
  transaction.commit();
  return 0;
}

int graphAdd(LuaCall& call) { return addOrRetract(call, false); }
int graphRetract(LuaCall& call) { return addOrRetract(call, true); }

int graphUpdate(LuaCall& call) {
  call.checkType(1, LUA_TTABLE);
  requireOpenStore();
  std::vector<UpdateEntry> entries;
  // All entries are read and checked before the transaction opens, so a malformed one raises an
  // error before any graph is touched.
  call.forEach(1, [&](int /*key*/, int entry) { entries.push_back(readUpdateEntry(call, entry)); });
  COutStream messages;
  WriteTransaction transaction;
  // The entries share one transaction and one commit: if the third fails to parse, the commit is
  // not reached for the first two either.
  for (const auto& [retract, uri, text] : entries) {
    if (!updateGraphFromTurtle(text, uri, messages, retract)) {
      raiseLuaError("PARSE ERROR FOR GRAPH: ", uri, "\n", messages.view());
    }
  }
  transaction.commit();
  return 0;
}

int graphRelocate(LuaCall& call) {
  const std::string_view uri = call.string(1);
  const std::string_view oldPrefix = call.string(2);
  const std::string_view newPrefix = call.string(3);
  WriteTransaction transaction;
  const GraphRef id = findGraph(uri);
  if (!id) raiseLuaError("unknown graph ", uri);
  const size_t count = relocateGraph(id, oldPrefix, newPrefix);
  transaction.commit();
  return call.results(count);
}

}  // namespace orlax
