#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/system_calls.h"

namespace orlax {
namespace {

// Answers whether that changed anything.
bool setDirect(int descriptor, bool direct) {
  int flags = fcntl(descriptor, F_GETFL);
  int wanted = direct ? flags | O_DIRECT : flags & ~O_DIRECT;
  return flags >= 0 && flags != wanted && fcntl(descriptor, F_SETFL, wanted) == 0;
}

template <class Byte, class Call>
FileResult transfer(Call call, int descriptor, uint64_t position, Byte* bytes, size_t length) {
  while (length > 0) {
    ssize_t count = uninterrupted([&] { return call(descriptor, bytes, length, position); });
    if (count == 0) return kShortTransfer;
    if (count < 0) {
      int error = errno;
      // This is how a direct transfer that is not aligned is refused.
      if (error == EINVAL && setDirect(descriptor, false)) continue;
      return error;
    }
    position += count;
    bytes += count;
    length -= count;
  }
  return kFileOk;
}

}  // namespace

File::~File() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

FileResult File::open(const std::string& path, FileMode mode) {
  if (path.find('\0') != std::string::npos) return EINVAL;
  int flags = O_CLOEXEC | (mode.readOnly ? O_RDONLY : O_RDWR | O_CREAT);
  if (mode.writeThrough) flags |= O_DSYNC;
  descriptor_ =
      aboveStandardStreams(uninterrupted([&] { return ::open(path.c_str(), flags, 0666); }));
  if (descriptor_ < 0) return errno;

  int lock = LOCK_NB | (mode.readOnly ? LOCK_SH : LOCK_EX);
  if (FileResult result = resultOf([&] { return flock(descriptor_, lock); })) return result;

  if (mode.noBuffering) setDirect(descriptor_, true);
  posix_fadvise(descriptor_, 0, 0, mode.sequential ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);

  struct stat status {};
  if (fstat(descriptor_, &status) < 0) return errno;
  return S_ISREG(status.st_mode) && status.st_size == 0 ? syncDirectoryOf(path) : kFileOk;
}

FileResult File::read(uint64_t position, void* buffer, size_t length) {
  return transfer(pread, descriptor_, position, static_cast<char*>(buffer), length);
}

FileResult File::write(uint64_t position, const void* bytes, size_t length) {
  return transfer(pwrite, descriptor_, position, static_cast<const char*>(bytes), length);
}

FileResult File::flush() {
  return resultOf([&] { return fdatasync(descriptor_); });
}

FileResult File::truncate() {
  struct stat status {};
  if (fstat(descriptor_, &status) < 0) return errno;
  if (!S_ISREG(status.st_mode) || status.st_size == 0) return kFileOk;
  if (FileResult result = resultOf([&] { return ftruncate(descriptor_, 0); })) return result;
  return flush();
}

FileResult syncDirectoryOf(const std::string& path) {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::canonical(path, error).parent_path();
  if (error) return error.value() == EACCES ? kFileOk : error.value();
  const Descriptor descriptor(
      uninterrupted([&] { return ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }));
  if (!descriptor) return errno == EACCES ? kFileOk : errno;
  return syncDirectory(descriptor.get());
}

std::string getFileErrorText(FileResult result) {
  if (result == kFileOk) return "No error";
  if (result == kShortTransfer) return "Transfer less bytes than specified";
  if (result == EWOULDBLOCK) return "The file is in use by another process";
  if (!strerrordesc_np(result)) {
    return "unknown error " + std::to_string(static_cast<uint32_t>(result));
  }
  return std::generic_category().message(result);
}

}  // namespace orlax
