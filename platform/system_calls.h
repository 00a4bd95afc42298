// Small helpers around the calls of the operating system, for the platform layer alone.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file.h"

namespace orlax {

// `call` again for as long as a signal interrupts it.
template <class Call>
auto uninterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

template <class Call>
FileResult resultOf(Call call) {
  return uninterrupted(call) < 0 ? errno : kFileOk;
}

// In a process that has closed its standard streams, their output would otherwise land in the file.
inline int aboveStandardStreams(int descriptor) {
  if (descriptor < 0 || descriptor > STDERR_FILENO) return descriptor;
  const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(descriptor);
  return moved;
}

}  // namespace orlax
