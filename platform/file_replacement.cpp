#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

namespace orlax {
namespace {

constexpr int kNameAttempts = 100;

// The file that `path` names, at the end of its symbolic links; `path` when there is none yet.
std::string targetOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

// A name that no file has, in the directory of `path`, for a file made there under it.
int createBeside(const std::string& path, std::string& name) {
  const std::filesystem::path target(path);
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string hidden = "." + target.filename().string() + "." + std::to_string(random());
    name = (target.parent_path() / hidden).string();
    // As for any new file, the process's umask decides the permissions.
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) : target_(targetOf(path)) {
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    stream_.open(target_, std::ios::binary);
    return;
  }
  descriptor_ = createBeside(target_, beside_);
  if (descriptor_ < 0) {
    beside_.clear();
    stream_.setstate(std::ios::failbit);
    return;
  }
  if (exists) fchmod(descriptor_, old.st_mode & 07777);
  stream_.open(beside_, std::ios::binary);
}

FileReplacement::~FileReplacement() {
  stream_.close();
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!beside_.empty()) ::unlink(beside_.c_str());
}

FileResult FileReplacement::commit() {
  stream_.close();
  if (!stream_) return EIO;
  if (beside_.empty()) return kFileOk;
  if (fdatasync(descriptor_) < 0) return errno;
  if (::rename(beside_.c_str(), target_.c_str()) < 0) return errno;
  beside_.clear();
  return syncDirectoryOf(target_);
}

}  // namespace orlax
