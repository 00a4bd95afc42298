#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

namespace orlax::test {

// Does the work on a thread of its own, whose stack leaves half of 1 MiB to a host.
inline void runOnSmallStack(std::function<void()> work) {
#ifdef __SANITIZE_ADDRESS__
  constexpr size_t kStackSize = 8 << 20;  // its frames are many times as large
#else
  constexpr size_t kStackSize = 512 << 10;
#endif
  auto run = [](void* function) -> void* {
    (*static_cast<std::function<void()>*>(function))();
    return nullptr;
  };
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kStackSize);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

}  // namespace orlax::test
