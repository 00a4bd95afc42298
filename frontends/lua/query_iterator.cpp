#include "frontends/lua/query_iterator.h"

#include <memory>

#include "frontends/lua/thread_state.h"
#include "frontends/query_rows.h"
#include "frontends/transaction.h"

namespace orlax {
namespace {

// The closure's upvalue: the query's text, and from the first step on the owner of its Result.
constexpr int kUpvalue = lua_upvalueindex(1);

struct Result {
  CResultArena texts;
  CopiedRows rows{texts};
  size_t nextRow = 0;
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

template <ValueForm Form>
int step(LuaCall& call) {
  if (call.type(kUpvalue) == LUA_TSTRING) {
    // Only this step uses the store; the others hand over what it copied.
    setLuaState(call);
    call.pushObject(std::make_unique<SharedResult>(runQuery(call.text(kUpvalue))),
                    kIteratorMetatable);
    lua_replace(call.state(), kUpvalue);
  }
  if (call.type(kUpvalue) != LUA_TUSERDATA) raiseLuaError("invalid iterator");
  auto& owner =
      *static_cast<std::unique_ptr<SharedResult>*>(lua_touserdata(call.state(), kUpvalue));
  if (!owner) return 0;
  requireOpenStore();
  const SharedResult result = *owner;
  if (result->nextRow == result->rows.rowCount()) {
    owner.reset();
    return 0;
  }
  // Each row's strings are pushed anew. Holding all of a large result's strings at once would
  // make Lua's string table slow: it hashes only some of the characters of a long string, and
  // IRIs that differ in the others share one chain.
  return pushRowValues(call, result->rows, result->nextRow++, Form);
}

}  // namespace

void pushIterator(LuaCall& call, int queryIndex, ValueForm form) {
  const lua_CFunction function = form == ValueForm::kTyped ? luaFunction<step<ValueForm::kTyped>>
                                                           : luaFunction<step<ValueForm::kPlain>>;
  call.pushCopy(queryIndex);
  call.protect(1, [&](lua_State* state) {
    lua_pushcclosure(state, function, 1);
    return 1;
  });
}

int collectIterator(LuaCall& call) {
  call.owner<SharedResult>(1, kIteratorMetatable).reset();
  return 0;
}

}  // namespace orlax
