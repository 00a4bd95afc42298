#include "platform/file_replacement.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string_view>

namespace orlax {
namespace {

constexpr size_t kBufferSize = 65536;
constexpr int kNameAttempts = 100;
constexpr size_t kNamePrefixLength = 64;  // of the file's name, in the name that the content has
                                          // for a moment before the rename

template <class Call>
auto uninterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

bool writeAll(int descriptor, std::string_view bytes, off_t position = -1) {
  while (!bytes.empty()) {
    const ssize_t count = uninterrupted([&] {
      return position < 0 ? ::write(descriptor, bytes.data(), bytes.size())
                          : ::pwrite(descriptor, bytes.data(), bytes.size(), position);
    });
    if (count <= 0) return false;
    bytes.remove_prefix(count);
    if (position >= 0) position += count;
  }
  return true;
}

// The file at `path`, opened for writing; the kernel follows the links. `throughProc` tells of a
// path that may lead through a link of /proc to a file that is open somewhere, which must stay the
// file that it is: the kernel says so, or cannot tell.
int openTarget(const std::string& path, int flags, bool& throughProc) {
  open_how how{};
  how.flags = flags | O_WRONLY | O_CLOEXEC | O_NOCTTY;
  how.mode = (flags & O_CREAT) ? 0666 : 0;  // as for any new file, the umask decides
  how.resolve = RESOLVE_NO_MAGICLINKS;
  const int descriptor = int(uninterrupted(
      [&] { return syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how); }));
  // ELOOP is also the answer to a loop of links, which the open below refuses again.
  if (descriptor >= 0 || (errno != ELOOP && errno != ENOSYS && errno != EPERM)) return descriptor;
  throughProc = true;
  return uninterrupted([&] { return ::open(path.c_str(), int(how.flags), mode_t(how.mode)); });
}

// Whether a store, of this process or another, holds the file locked.
bool isLocked(int descriptor) {
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return flock(descriptor, LOCK_UN), false;
  return errno == EWOULDBLOCK;
}

bool isSameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

// The stream's bytes go to a descriptor that it does not own.
class FileReplacement::DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) { reset(); }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }

  int sync() override {
    const std::string_view pending(pbase(), pptr() - pbase());
    reset();
    return writeAll(descriptor_, pending) ? 0 : -1;
  }

 private:
  void reset() { setp(bytes_.data(), bytes_.data() + bytes_.size()); }

  const int descriptor_;
  std::array<char, kBufferSize> bytes_;
};

FileReplacement::FileReplacement(const std::string& path) : stream_(nullptr) {
  if (path.find('\0') != std::string::npos) return;
  target_ = openTarget(path, 0, throughProc_);
  if (target_ < 0 && errno == ENOENT) {
    target_ = openTarget(path, O_CREAT, throughProc_);
    made_ = target_ >= 0;
  }
  if (target_ < 0 || fstat(target_, &old_) < 0) return;
  const bool regular = S_ISREG(old_.st_mode);
  if ((regular || S_ISBLK(old_.st_mode)) && isLocked(target_)) return;
  if (!regular) {
    buffer_ = std::make_unique<DescriptorBuffer>(target_);
    stream_.rdbuf(buffer_.get());
    return;
  }

  findEntry();
  if (directory_ >= 0 && !throughProc_) {
    // No other process can open a file that has no name; the mode is for when it gets one.
    content_ = uninterrupted(
        [&] { return ::openat(directory_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
  }
  if (content_ < 0) gather();
  if (content_ < 0) return;
  buffer_ = std::make_unique<DescriptorBuffer>(content_);
  stream_.rdbuf(buffer_.get());
}

// The kernel's name for the file that it opened, which holds no link: the entry to replace.
void FileReplacement::findEntry() {
  std::error_code error;
  const std::filesystem::path name =
      std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(target_), error);
  if (error || !name.is_absolute()) return;
  const int directory = uninterrupted(
      [&] { return ::open(name.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (directory < 0) return;
  struct stat entry {};
  if (fstatat(directory, name.filename().c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
      !isSameFile(entry, old_)) {
    ::close(directory);
    return;
  }
  directory_ = directory;
  name_ = name.filename();
}

// Where the content cannot be renamed over the file, it is gathered in memory.
void FileReplacement::gather() { content_ = memfd_create("export", MFD_CLOEXEC); }

FileReplacement::~FileReplacement() {
  // A file that this replacement made is removed, unless somebody has written to it meanwhile.
  struct stat entry {};
  if (made_ && directory_ >= 0 &&
      fstatat(directory_, name_.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
      isSameFile(entry, old_) && entry.st_size == 0) {
    unlinkat(directory_, name_.c_str(), 0);
  }
  for (const int descriptor : {content_, directory_, target_}) {
    if (descriptor >= 0) ::close(descriptor);
  }
}

FileResult FileReplacement::commit() {
  if (!stream_.flush()) return EIO;
  FileResult result = kFileOk;
  if (content_ >= 0) {
    result = directory_ >= 0 && !throughProc_ ? rename() : kRenameRefused;
    if (result == kRenameRefused) result = overwrite();
  }
  if (result == kFileOk) made_ = false;
  return result;
}

// Links the content into the directory under a name of its own, and renames that over the file.
FileResult FileReplacement::rename() {
  if (uninterrupted([&] { return fdatasync(content_); }) < 0) return errno;
  // Owner first, since a new owner drops the set-user-ID and set-group-ID bits. Only root may give
  // a file to another owner; for others the file is theirs already.
  (void)fchown(content_, old_.st_uid, old_.st_gid);
  if (fchmod(content_, old_.st_mode & 07777) < 0) return errno;

  const std::string self = "/proc/self/fd/" + std::to_string(content_);
  const std::string prefix = "." + name_.substr(0, kNamePrefixLength) + ".orlax-";
  std::random_device random;
  std::string temporary;
  for (int attempt = 0;; ++attempt) {
    if (attempt == kNameAttempts) return kRenameRefused;
    temporary = prefix + std::to_string(random());
    // Through /proc for any user; without it, only root may link a descriptor.
    if (linkat(AT_FDCWD, self.c_str(), directory_, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        linkat(content_, "", directory_, temporary.c_str(), AT_EMPTY_PATH) == 0) {
      break;
    }
    if (errno != EEXIST) return kRenameRefused;
  }
  if (renameat(directory_, temporary.c_str(), directory_, name_.c_str()) < 0) {
    const int error = errno;
    unlinkat(directory_, temporary.c_str(), 0);
    // The directory forbids it (sticky, and the file is another's), or the file is mounted.
    return error == EPERM || error == EACCES || error == EBUSY ? kRenameRefused : error;
  }
  const FileResult synced = uninterrupted([&] { return fsync(directory_); }) < 0 ? errno : kFileOk;
  return synced == EINVAL ? kFileOk : synced;
}

// The whole content, written over the file from its start.
FileResult FileReplacement::overwrite() {
  std::array<char, kBufferSize> bytes{};
  off_t position = 0;
  while (true) {
    const ssize_t count =
        uninterrupted([&] { return pread(content_, bytes.data(), bytes.size(), position); });
    if (count < 0) return errno;
    if (count == 0) break;
    if (!writeAll(target_, {bytes.data(), size_t(count)}, position)) return errno ? errno : EIO;
    position += count;
  }
  if (uninterrupted([&] { return ftruncate(target_, position); }) < 0) return errno;
  return uninterrupted([&] { return fdatasync(target_); }) < 0 ? errno : kFileOk;
}

}  // namespace orlax
