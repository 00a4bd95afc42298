#include "frontends/lua/query_iterator.h"

#include <algorithm>
#include <memory>

#include "frontends/lua/thread_state.h"
#include "frontends/query_rows.h"
#include "frontends/transaction.h"

namespace orlax {
namespace {

// The closure's upvalues: the query's text, and from the first step on the owner of its Result;
// the values of the rows that are buffered.
constexpr int kUpvalue = lua_upvalueindex(1);
constexpr int kBuffer = lua_upvalueindex(2);

// Rows become Lua values this many at a time, in one protected call. One call for each row would
// cost more than the row. A whole large result at once would make Lua's string table slow: it
// hashes only some of the characters of a long string, and IRIs that differ in the others share
// one chain.
constexpr size_t kBufferedRows = 64;

// A buffered row is pushed without growing the stack, which only a protected call may do.
constexpr size_t kWidestBufferedRow = LUA_MINSTACK - 4;

struct Result {
  CResultArena texts;
  CopiedRows rows{texts};
  size_t nextRow = 0;
  size_t bufferStart = 0, bufferEnd = 0;  // the rows whose values kBuffer holds
};

// Shared, since a finalizer may step the iterator to its end while a row is being pushed.
using SharedResult = std::shared_ptr<Result>;

SharedResult runQuery(std::string_view text) {
  auto result = std::make_shared<Result>();
  COutStream messages;
  WriteTransaction exclusiveHold;
  CSPARQLinterpret query(&messages);
  if (!query.execute(text)) raiseLuaError("SPARQL error ", messages.view());
  if (query.form() == QueryForm::kSelect) {
    copyRows(query, result->rows);
  } else if (query.form() == QueryForm::kConstruct) {
    copyTriples(query, result->rows);
  } else {
    raiseLuaError("only SELECT or CONSTRUCT allowed for iterators");
  }
  return result;
}

bool holdsNextRow(const Result& result) {
  return result.nextRow >= result.bufferStart && result.nextRow < result.bufferEnd;
}

// Hands over the next row from kBuffer, which holds it. Nothing here can run Lua code.
int stepInBuffer(LuaCall& call, Result& result) {
  const size_t row = result.nextRow++;
  const int columns = int(result.rows.row(row).size());
  const int before = int(row - result.bufferStart) * columns;
  for (int column = 1; column <= columns; ++column) {
    lua_rawgeti(call.state(), kBuffer, before + column);
  }
  return columns;
}

template <ValueForm Form>
int stepPastBuffer(LuaCall& call, std::unique_ptr<SharedResult>& owner) {
  const SharedResult result = *owner;
  const CopiedRows& rows = result->rows;
  const bool buffers = rows.rowCount() > 0 && rows.row(0).size() <= kWidestBufferedRow;
  // Each fill makes a new buffer, and the row is chosen after it, since a finalizer that the fill
  // runs may take rows meanwhile.
  while (buffers && result->nextRow < rows.rowCount() && !holdsNextRow(*result)) {
    const size_t first = result->nextRow;
    const size_t count = std::min(kBufferedRows, rows.rowCount() - first);
    pushRowValueArray(call, rows, first, count, Form);
    lua_replace(call.state(), kBuffer);
    result->bufferStart = first;
    result->bufferEnd = first + count;
  }
  if (result->nextRow == rows.rowCount()) {
    owner.reset();
    lua_pushnil(call.state());
    lua_replace(call.state(), kBuffer);
    return 0;
  }
  if (!buffers) return pushRowValues(call, rows, result->nextRow++, Form);
  return stepInBuffer(call, *result);
}

template <ValueForm Form>
int step(LuaCall& call) {
  auto* owner = static_cast<std::unique_ptr<SharedResult>*>(lua_touserdata(call.state(), kUpvalue));
  if (!owner) {
    if (call.type(kUpvalue) != LUA_TSTRING) raiseLuaError("invalid iterator");
    // Only this step uses the store; the others hand over what it copied.
    setLuaState(call);
    call.pushObject(std::make_unique<SharedResult>(runQuery(call.text(kUpvalue))),
                    kIteratorMetatable);
    lua_replace(call.state(), kUpvalue);
    owner = static_cast<std::unique_ptr<SharedResult>*>(lua_touserdata(call.state(), kUpvalue));
  }
  if (!*owner) return 0;
  requireOpenStore();
  // Most rows are in the buffer, and need neither a protected call nor a share of the Result.
  Result& result = ***owner;
  return holdsNextRow(result) ? stepInBuffer(call, result) : stepPastBuffer<Form>(call, *owner);
}

}  // namespace

void pushIterator(LuaCall& call, int queryIndex, ValueForm form) {
  const lua_CFunction function = form == ValueForm::kTyped ? luaFunction<step<ValueForm::kTyped>>
                                                           : luaFunction<step<ValueForm::kPlain>>;
  call.pushCopy(queryIndex);
  call.protect(1, [&](lua_State* state) {
    lua_pushnil(state);
    lua_pushcclosure(state, function, 2);
    return 1;
  });
}

int collectIterator(LuaCall& call) {
  call.owner<SharedResult>(1, kIteratorMetatable).reset();
  return 0;
}

}  // namespace orlax
