// A Lua function for the tests: otherThread(code) runs the code on a new thread and returns what it
// printed. It fails when that thread has to wait, as it would for a lock that was not released.

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "luaglue/lua_call.h"
#include "orlax/orlaxdb.h"

namespace orlax {
namespace {

int runOnOtherThread(LuaCall& call) {
  std::packaged_task task([code = std::string(call.string(1))] {
    const char* printed = nullptr;
    if (const char* failure = OrlaxDB_exec(code.c_str(), &printed)) raiseLuaError(failure);
    return std::string(printed);
  });
  std::future<std::string> printed = task.get_future();
  std::thread thread(std::move(task));
  if (printed.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
    thread.detach();
    raiseLuaError("the other thread is blocked");
  }
  thread.join();
  return call.results(printed.get());
}

}  // namespace
}  // namespace orlax

extern "C" int otherThread(lua_State* state) {
  return orlax::luaFunction<orlax::runOnOtherThread>(state);
}
