// The functions of orlax/orlaxdb.h.

#include <mutex>

#include "frontends/c/result_cells.h"
#include "frontends/lua/functions.h"
#include "frontends/lua/module.h"
#include "frontends/lua/thread_state.h"
#include "frontends/open_close.h"
#include "frontends/query_rows.h"
#include "frontends/run_update.h"
#include "frontends/transaction.h"
#include "orlax/orlaxdb.h"
#include "store/support/error_text.h"
#include "store/support/thread_context.h"

namespace orlax {
namespace {

// These are static texts, so unlike a kept message they outlast the thread's next failure.
constexpr char kInvalidUse[] = "invalid API use";
constexpr char kClosed[] = "database closed";

// A copy that lasts until this thread's next failure.
const char* keepMessage(std::string_view text) {
  return dbThreadContext::current().message.assign(text).c_str();
}

const char* keepCurrentError() noexcept {
  try {
    return keepMessage(currentErrorText());
  } catch (const std::bad_alloc&) {
    // Copying the message may itself run out of memory; a literal needs none.
    return "not enough memory";
  }
}

// `operation` returns null or a message; so does this, for whatever that throws.
const char* guarded(auto operation) noexcept {
  try {
    return operation();
  } catch (const StoreClosed&) {
    return kClosed;
  } catch (...) {
    return keepCurrentError();
  }
}

const char* runInThreadState(const std::string& chunk) {
  // The chunk's text also serves as its name. The null returned below fits `guarded`, which turns
  // an exception into a message.
  LuaStack(getThreadLuaState()).runText(chunk, chunk.c_str());
  return nullptr;
}

const char* runQuery(std::string_view text, OrlaxDBcell** cells, int* rowCount, int* columnCount) {
  CResultArena& arena = dbThreadContext::current().arena;
  CopiedRows rows(arena);
  size_t columns = 0;
  {
    // The block ends the transaction before the cells are made, so the rows have to be copied
    // inside it.
    COutStream messages;
    ReadTransaction transaction;
    CSPARQLinterpret query(&messages);
    // `messages` ends with this block, so its text is copied for the caller.
    if (!query.execute(text)) return keepMessage(messages.view());
    // Frees this thread's earlier result. A query that fails in execute returns before this and
    // leaves those cells alone.
    arena.reset();
    columns = query.columnCount();
    if (query.form() == QueryForm::kSelect || query.form() == QueryForm::kDescribe) {
      copyRows(query, rows);
    }
  }
  *cells = makeResultCells(rows, arena);
  *rowCount = int(rows.rowCount());
  *columnCount = int(columns);
  return nullptr;
}

}  // namespace
}  // namespace orlax

using namespace orlax;

const char* OrlaxDB_open(const char* args) {
  if (!args) return kInvalidUse;
  return guarded([&] {
    // Opens from several threads take turns, and the recursive kind lets one thread enter again
    // without blocking itself.
    static std::recursive_mutex opening;  // an init file may call back into the host
    const std::lock_guard lock(opening);
    // `args` is the inside of a Lua table: "a=1" runs as rdf.open{a=1}.
    return runInThreadState(concat("rdf.open{", args, "}"));
  });
}

const char* OrlaxDB_close() {
  return guarded([] { return closeDatabase() ? nullptr : kClosed; });
}

const char* OrlaxDB_sparql(const char* query, OrlaxDBcell** cells, int* rows, int* cols) {
  // The outputs are checked first and cleared next, so even a null query leaves the caller with no
  // cells and zero counts.
  if (!cells || !rows || !cols) return kInvalidUse;
  *cells = nullptr;
  *rows = *cols = 0;
  if (!query) return kInvalidUse;
  return guarded([&] { return runQuery(query, cells, rows, cols); });
}

void OrlaxDB_freeMem() {
  // Keeps exceptions from reaching the C caller; the message is dropped, as there is no way to
  // return it. Cells from this thread's queries end here.
  guarded([] {
    dbThreadContext::current().arena.reset();
    return nullptr;
  });
}

const char* OrlaxDB_update(const char* update) {
  if (!update) return kInvalidUse;
  return guarded([&] {
    COutStream messages;
    return runUpdate(update, messages) ? nullptr : keepMessage(messages.view());
  });
}

const char* OrlaxDB_exec(const char* lua, const char** out) {
  // Set first, so that `out` is a valid string on each early return.
  if (out) *out = "";
  if (!lua) return kInvalidUse;
  return guarded([&] {
    const std::string chunk = lua;  // which may be what the last call printed
    COutStream& printed = dbThreadContext::current().out;
    printed.clear();
    // The inner `guarded` turns a failure into a message, so the next line still hands over what
    // the chunk printed before it failed.
    const char* failure = guarded([&] { return runInThreadState(chunk); });
    // Points into this thread's own buffer, which the next call on the thread clears.
    if (out) *out = printed.text();
    return failure;
  });
}

lua_State* OrlaxDB_lua_State() {
  try {
    return getThreadLuaState();
  } catch (...) {
    return nullptr;
  }
}

int luaopen_OrlaxStore(lua_State* state) { return openModule(state); }

int tstore_lua_open(lua_State* state) { return storeFunction<openFromTopTable>(state); }

int tstore_close() {
  // The message is dropped, so closing a closed database also gives 0.
  OrlaxDB_close();
  return 0;
}

const char* tstore_version() { return kVersion; }
