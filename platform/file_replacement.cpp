#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <random>

namespace orlax {
namespace {

constexpr int kNameAttempts = 100;
constexpr size_t kNamePrefixLength = 64;  // of the target's name, in that of the new file
constexpr size_t kCopyBufferSize = 65536;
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

// A new file in the directory of `path`, with its name in `name`; -1, with `error`, when none can
// be made there. The name says whose it is, should the process end before it is gone.
int createBeside(const std::string& path, std::string& name, int& error) {
  const std::filesystem::path target(path);
  const std::string prefix = "." + target.filename().string().substr(0, kNamePrefixLength);
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = (target.parent_path() / (prefix + ".orlax-" + std::to_string(random()))).string();
    // As for any new file, the process's umask decides the permissions.
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    error = errno;
    if (descriptor >= 0 || error != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) {
  const Target target = targetOf(path);
  target_ = target.path;
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {  // such as a loop of links
    file_.setstate(std::ios::failbit);
    return;
  }
  if (exists && (S_ISREG(old.st_mode) || S_ISBLK(old.st_mode)) && isLocked(target_)) {
    file_.setstate(std::ios::failbit);
    return;
  }
  if (exists && !S_ISREG(old.st_mode)) {
    file_.open(target_, std::ios::binary);
    return;
  }
  if (target.throughProc) {
    gather();
    return;
  }

  int error = 0;
  descriptor_ = createBeside(target_, beside_, error);
  if (descriptor_ >= 0) {
    way_ = Way::kBeside;
    if (exists) {
      // Only root may give a file to another owner; for others the file is theirs already.
      (void)fchown(descriptor_, old.st_uid, old.st_gid);
      (void)fchmod(descriptor_, old.st_mode & 07777);
    }
    file_.open(beside_, std::ios::binary);
    return;
  }
  beside_.clear();
  if (exists && (error == EACCES || error == EPERM || error == EROFS)) {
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
}

FileReplacement::~FileReplacement() {
  file_.close();
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!beside_.empty()) ::unlink(beside_.c_str());
}

FileResult FileReplacement::commit() {
  if (way_ == Way::kGathered) return gathered_ ? overwrite(gathered_) : EIO;
  file_.close();
  if (!file_) return EIO;
  if (way_ != Way::kBeside) return kFileOk;
  if (fdatasync(descriptor_) < 0) return errno;
  if (::rename(beside_.c_str(), target_.c_str()) < 0) {
    // The directory forbids it (sticky, and the file is another's), or the file is mounted.
    if (errno != EPERM && errno != EACCES && errno != EBUSY) return errno;
    std::ifstream content(beside_, std::ios::binary);
    return overwrite(content);
  }
  beside_.clear();
  return syncDirectoryOf(target_);
}

FileResult FileReplacement::overwrite(std::istream& content) {
  std::ofstream out(target_, std::ios::binary);
  std::array<char, kCopyBufferSize> buffer{};
  while (out && content) {
    content.read(buffer.data(), buffer.size());
    out.write(buffer.data(), content.gcount());
  }
  out.close();
  return out && content.eof() ? kFileOk : EIO;
}

}  // namespace orlax
