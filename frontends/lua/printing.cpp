/*
 * Passes text to whatever function the global `print` holds at that moment, and supplies a `print`
 * that writes to the thread's sink.
 */
#include "frontends/lua/printing.h"

#include "store/support/thread_context.h"

namespace orlax {
namespace {

void pushPrint(LuaStack& lua) {
  lua.pushGlobal("print");
  if (lua.type(-1) != LUA_TFUNCTION) raiseLuaError("no print function");
}

}  // namespace

void requirePrint(LuaStack& lua) {
  pushPrint(lua);
  lua.pop();
}

void printCollectedText(LuaStack& lua, std::string_view text) {
  pushPrint(lua);
  lua.push(text);
  lua.call(1, 0);
}

int threadPrint(LuaCall& call) {
  COutStream& out = dbThreadContext::current().out;
  const int argumentCount = call.top();
  // `tostring` stays above the arguments and is at the top again after each round, so -1 finds it
  // every time. The values 1 and 2 give "1", a tab, "2" and a newline.
  call.pushGlobal("tostring");
  for (int argument = 1; argument <= argumentCount; ++argument) {
    call.pushCopy(-1);
    call.pushCopy(argument);
    call.call(1, 1);
    if (!call.isText(-1)) raiseLuaError("'tostring' must return a string to 'print'");
    if (argument > 1) out << '\t';
    out << call.text(-1);
    call.pop();
  }
  out << '\n';
  return 0;
}

}  // namespace orlax
