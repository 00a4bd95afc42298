// Tells other threads when a thread has ended.
#pragma once

namespace orlax {

// Calls `onEnd(value)` in each thread that has set a value, as that thread ends. No call is made
// once the hook is destroyed, so the library that holds `onEnd` may be unloaded.
class ThreadEndHook {
 public:
  explicit ThreadEndHook(void (*onEnd)(void*));
  ThreadEndHook(const ThreadEndHook&) = delete;
  ThreadEndHook& operator=(const ThreadEndHook&) = delete;
  ~ThreadEndHook();

  void setForThisThread(void* value) const;

 private:
  unsigned key_ = 0;
};

}  // namespace orlax
