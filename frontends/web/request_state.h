#pragma once

#include <string_view>

#include "frontends/lua/thread_state.h"
#include "store/support/thread_context.h"

namespace orlax {

// A new Lua state that leaves nothing behind in its thread: which worker serves the next request is
// chance.
class RequestState {
 public:
  ~RequestState() {
    state_.reset();  // first, for its finalizers are Lua code too
    context_.pragmas = {};
    context_.out.setStream(nullptr);
  }

  LuaStack& lua() { return lua_; }

  // Gives what the chunk printed, which is valid until more Lua code runs. Throws LuaError.
  std::string_view run(std::string_view chunk, const char* chunkName) {
    context_.out.clear();
    lua_.runText(chunk, chunkName);
    return context_.out.view();
  }

 private:
  dbThreadContext& context_ = dbThreadContext::current();
  OwnedLuaState state_ = newLuaState();
  LuaStack lua_{state_.get()};
};

}  // namespace orlax
