#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

namespace orlax {
namespace {

constexpr int kNameAttempts = 100;
constexpr int kMostLinks = 40;  // as many as the kernel follows

// Whether `path` names an entry of /proc, whose links only the kernel can follow: that of a
// descriptor leads to whatever the descriptor has open, which must stay the file that it is.
bool isInProc(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  const std::string directory =
      std::filesystem::weakly_canonical(absolute.parent_path(), error).string();
  return !error && (directory == "/proc" || directory.starts_with("/proc/"));
}

struct Target {
  std::string path;
  bool throughProc = false;
};

// The file at the end of the symbolic links of `path`, whether it exists or not.
Target targetOf(const std::string& path) {
  std::filesystem::path current(path);
  for (int link = 0; link < kMostLinks; ++link) {
    if (isInProc(current)) return {path, true};
    std::error_code error;
    if (!std::filesystem::is_symlink(current, error)) break;
    const std::filesystem::path next = std::filesystem::read_symlink(current, error);
    if (error) break;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return {current.string()};
}

// Whether a store, of this process or another, holds the file locked.
bool isLocked(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return false;
  const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) < 0 && errno == EWOULDBLOCK;
  ::close(descriptor);  // which ends a lock that it took
  return locked;
}

// A new file in the directory of `path`, with its name in `name`; -1, with errno, when none can be
// made there.
int createBeside(const std::string& path, std::string& name) {
  const std::filesystem::path directory = std::filesystem::path(path).parent_path();
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = (directory / (".orlax-" + std::to_string(random()))).string();
    // As for any new file, the process's umask decides the permissions.
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) {
  const Target target = targetOf(path);
  target_ = target.path;
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    file_.open(target_, std::ios::binary);
    return;
  }
  if (exists && isLocked(target_)) {
    file_.setstate(std::ios::failbit);
    return;
  }
  if (target.throughProc) {
    gather();
    return;
  }

  descriptor_ = createBeside(target_, beside_);
  if (descriptor_ >= 0) {
    way_ = Way::kBeside;
    if (exists) fchmod(descriptor_, old.st_mode & 07777);
    file_.open(beside_, std::ios::binary);
    return;
  }
  beside_.clear();
  if (exists && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    gather();
  } else {
    file_.setstate(std::ios::failbit);
  }
}

// The old content stays until commit writes over it, so it must be writable now.
void FileReplacement::gather() {
  if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    return file_.setstate(std::ios::failbit);
  }
  way_ = Way::kGathered;
  stream_ = &gathered_;
}

FileReplacement::~FileReplacement() {
  file_.close();
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!beside_.empty()) ::unlink(beside_.c_str());
}

FileResult FileReplacement::commit() {
  if (way_ == Way::kGathered) {
    if (!gathered_) return EIO;
    file_.open(target_, std::ios::binary);
    file_ << gathered_.view();
  }
  file_.close();
  if (!file_) return EIO;
  if (way_ != Way::kBeside) return kFileOk;
  if (fdatasync(descriptor_) < 0) return errno;
  if (::rename(beside_.c_str(), target_.c_str()) < 0) return errno;
  beside_.clear();
  return syncDirectoryOf(target_);
}

}  // namespace orlax
