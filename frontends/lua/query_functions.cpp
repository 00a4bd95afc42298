/*
 * Runs SPARQL queries and updates for Lua. A query's result becomes a table, printed text or an
 * iterator; the plain and typed variants share their code and differ in the ValueForm they pass
 * on. Tables and printed text are first collected in C++ memory, so the transaction is over before
 * Lua values are built or `print` is called.
 */
#include <optional>

#include "frontends/lua/functions.h"
#include "frontends/lua/lua_values.h"
#include "frontends/lua/printing.h"
#include "frontends/lua/query_iterator.h"
#include "frontends/query_rows.h"
#include "frontends/run_update.h"
#include "frontends/transaction.h"
#include "luaglue/table_fields.h"
#include "store/support/text.h"

namespace orlax {
namespace {

// Gives the answer of an ASK; the result of any other query is put into `rows`.
std::optional<bool> runIntoRows(std::string_view text, CopiedRows& rows) {
  // The query is declared after the transaction, so it is destroyed while the transaction still
  // holds. Only the copied rows outlive this function.
  COutStream messages;
  ReadTransaction transaction;
  CSPARQLinterpret query(&messages);
  if (!query.execute(text)) raiseLuaError("SPARQL error ", messages.view());
  if (query.form() == QueryForm::kAsk) return query.askAnswer();
  if (query.form() == QueryForm::kSelect) copyRows(query, rows);
  if (query.form() == QueryForm::kConstruct) copyTriples(query, rows);
  return std::nullopt;
}

int sparql2table(LuaCall& call, ValueForm form) {
  // The rows refer to the arena, so it is declared first and destroyed last. A query that is
  // neither ASK, SELECT nor CONSTRUCT leaves the rows empty and gives an empty table.
  CResultArena texts;
  CopiedRows rows(texts);
  if (std::optional<bool> answer = runIntoRows(call.string(1), rows)) return call.results(*answer);
  pushRows(call, rows, form);
  return 1;
}

// An ASK ignores the format. Other queries match it without regard to case, and an unknown or
// empty one gives plain text.
void writeResults(CSPARQLinterpret& query, std::string_view format, COutStream& out) {
  if (query.form() == QueryForm::kAsk) {
    out << booleanText(query.askAnswer());
  } else if (equalsIgnoringCase(format, "xml")) {
    query.writeResultsRdfXml(out);
  } else if (equalsIgnoringCase(format, "turtle")) {
    query.writeResultsTurtle(out);
  } else {
    query.writeResultsText(out);
  }
}

int printQuery(LuaCall& call, bool explain) {
  const std::string_view text = call.string(1);
  // The options are the last argument, if that is a table, as in sparql(query, "print", {format =
  // "xml"}).
  const bool hasOptions = call.type(-1) == LUA_TTABLE;
  const std::string format = hasOptions ? getStringField(call, call.top(), "format") : "";
  COutStream out;
  {
    // The block ends the transaction before `print` is called, since that may be a Lua function
    // which calls this module again. The stream lies outside, as it carries the text out of the
    // block; on failure it holds the error message.
    ReadTransaction transaction;
    CSPARQLinterpret query(&out);
    query.setExplain(explain);
    if (!query.execute(text)) raiseLuaError(out.view());
    if (!explain) writeResults(query, format, out);
  }
  if (!out.empty()) printCollectedText(call, out.view());
  return 0;
}

[[noreturn]] void unknownCommand(std::string_view command) {
  raiseLuaError("unknown command '", command, "'");
}

int sparql(LuaCall& call, ValueForm form) {
  if (call.isText(2)) {
    const std::string_view command = call.text(2);
    if (command != "print" && command != "explain") unknownCommand(command);
    return printQuery(call, command == "explain");
  }
  // The value is not used: the call checks the argument now, as the query itself runs only at the
  // iterator's first step.
  call.string(1);
  pushIterator(call, 1, form);
  return 1;
}

}  // namespace

int rdfSparql2table(LuaCall& call) { return sparql2table(call, ValueForm::kPlain); }
int rdfSparql2tableTyped(LuaCall& call) { return sparql2table(call, ValueForm::kTyped); }
int rdfSparql(LuaCall& call) { return sparql(call, ValueForm::kPlain); }
int rdfSparqlTyped(LuaCall& call) { return sparql(call, ValueForm::kTyped); }

int rdfUpdate(LuaCall& call) {
  // A second argument that is no text is ignored, and any text but "explain" raises an error.
  const bool explain = call.isText(2);
  if (explain && call.text(2) != "explain") unknownCommand(call.text(2));
  COutStream messages;
  if (!runUpdate(call.string(1), messages, explain)) raiseLuaError(messages.view());
  if (!messages.empty()) printCollectedText(call, messages.view());
  return 0;
}

}  // namespace orlax
