#include "platform/thread_liveness.h"

#include <pthread.h>

#include <system_error>

namespace orlax {

ThreadEndHook::ThreadEndHook(void (*onEnd)(void*)) {
  if (int error = pthread_key_create(&key_, onEnd)) {
    throw std::system_error(error, std::generic_category(), "no thread-local slot");
  }
}

ThreadEndHook::~ThreadEndHook() { pthread_key_delete(key_); }

void ThreadEndHook::setForThisThread(void* value) const { pthread_setspecific(key_, value); }

}  // namespace orlax
