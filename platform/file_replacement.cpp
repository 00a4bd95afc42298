#include "platform/file_replacement.h"

#include <fcntl.h>
#include <linux/falloc.h>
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

#include "platform/system_calls.h"

namespace orlax {
namespace {

constexpr size_t kBufferSize = 65536;
constexpr int kNameAttempts = 100;
constexpr size_t kNamePrefixLength = 64;  // of the file's name, in that of the content beside it

// The whole of `bytes`, at `position` or else where the descriptor stands.
bool writeAll(int descriptor, std::string_view bytes, off_t position = -1) {
  while (!bytes.empty()) {
    const ssize_t count = uninterrupted([&] {
      return position < 0 ? ::write(descriptor, bytes.data(), bytes.size())
                          : ::pwrite(descriptor, bytes.data(), bytes.size(), position);
    });
    if (count < 0) return false;
    if (count == 0) return errno = EIO, false;
    bytes.remove_prefix(count);
    if (position >= 0) position += count;
  }
  return true;
}

// The file at `path`, opened for writing; the kernel follows the links. `throughProc` tells of a
// path that may lead through a link of /proc to a file that is open somewhere, which must stay the
// file that it is.
int openTarget(const std::string& path, int flags, bool& throughProc) {
  open_how how{};
  how.flags = flags | O_WRONLY | O_CLOEXEC | O_NOCTTY;
  how.mode = (flags & O_CREAT) ? 0666 : 0;  // as for any new file, the umask decides
  how.resolve = RESOLVE_NO_MAGICLINKS;
  const int descriptor = int(uninterrupted(
      [&] { return syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how); }));
  const int error = errno;
  if (descriptor >= 0 || (error != ELOOP && error != ENOSYS && error != EPERM)) {
    return aboveStandardStreams(descriptor);
  }
  // ELOOP is also the answer to a loop of links, which the open below refuses again. Where the
  // kernel may not be asked, the path's own words must tell.
  throughProc = error == ELOOP || path.starts_with("/proc/") || path.starts_with("/dev/");
  return aboveStandardStreams(
      uninterrupted([&] { return ::open(path.c_str(), int(how.flags), mode_t(how.mode)); }));
}

// Whether a store, of this process or another, holds the file locked.
bool isLocked(int descriptor) {
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return flock(descriptor, LOCK_UN), false;
  return errno == EWOULDBLOCK;
}

bool isSameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

int openDirectory(const std::filesystem::path& path) {
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  return aboveStandardStreams(
      uninterrupted([&] { return ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }));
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
  bool throughProc = false;
  target_ = openTarget(path, 0, throughProc);
  if (target_ < 0 && errno == ENOENT) {
    struct stat entry {};
    if (lstat(path.c_str(), &entry) != 0 && errno == ENOENT) {
      openNew(path);
      return;
    }
    target_ = openTarget(path, O_CREAT, throughProc);
    made_ = target_ >= 0;
  }
  if (target_ < 0 || fstat(target_, &old_) < 0) return;
  const bool regular = S_ISREG(old_.st_mode);
  if ((regular || S_ISBLK(old_.st_mode)) && isLocked(target_)) return;
  if (!regular) {
    writeTo(target_);
    return;
  }

  if (!throughProc) findEntry(path);
  if (directory_ >= 0) openBeside(0600);  // the old file's mode comes just before the rename
  if (content_ < 0) {
    if (directory_ >= 0) ::close(directory_);
    directory_ = -1;
    // Gathered in memory, to be written over the file in place.
    content_ = aboveStandardStreams(memfd_create("export", MFD_CLOEXEC));
  }
  if (content_ >= 0) writeTo(content_);
}

// Nothing is there yet: the content takes the name that the path gives it.
void FileReplacement::openNew(const std::string& path) {
  const std::filesystem::path name = std::filesystem::path(path).filename();
  if (name.empty() || name == "." || name == "..") return;
  directory_ = openDirectory(path);
  if (directory_ < 0) return;
  name_ = name;
  openBeside(0666);
  if (content_ >= 0) writeTo(content_);
}

// The directory entry that names the file: the path itself where it is no link, else the kernel's
// name for the file that it opened, which holds no link.
void FileReplacement::findEntry(const std::string& path) {
  std::filesystem::path name = path;
  struct stat entry {};
  if (lstat(path.c_str(), &entry) != 0 || !isSameFile(entry, old_)) {
    std::error_code error;
    name = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(target_), error);
    if (error || !name.is_absolute()) return;
  }
  const int directory = openDirectory(name);
  if (directory < 0) return;
  if (fstatat(directory, name.filename().c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
      !isSameFile(entry, old_)) {
    ::close(directory);
    return;
  }
  directory_ = directory;
  name_ = name.filename();
}

// A file for the content in the directory: without a name, which no other process can open, or
// else with one of its own.
void FileReplacement::openBeside(mode_t mode) {
  content_ = aboveStandardStreams(uninterrupted(
      [&] { return ::openat(directory_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode); }));
  if (content_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return;
  const std::string prefix = "." + name_.substr(0, kNamePrefixLength) + ".orlax-";
  std::random_device random;
  for (int attempt = 0; content_ < 0 && attempt < kNameAttempts; ++attempt) {
    beside_ = prefix + std::to_string(random());
    content_ = aboveStandardStreams(uninterrupted([&] {
      return ::openat(directory_, beside_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    }));
    if (content_ < 0 && errno != EEXIST) break;
  }
  if (content_ < 0) beside_.clear();
}

void FileReplacement::writeTo(int descriptor) {
  buffer_ = std::make_unique<DescriptorBuffer>(descriptor);
  stream_.rdbuf(buffer_.get());
}

FileReplacement::~FileReplacement() {
  if (!beside_.empty()) unlinkat(directory_, beside_.c_str(), 0);
  // The file that the kernel made goes, unless somebody has written to it meanwhile.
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
    result = directory_ >= 0 ? rename() : kRenameRefused;
    if (result == kRenameRefused) result = target_ >= 0 ? overwrite() : EACCES;
  }
  if (result == kFileOk) made_ = false;
  return result;
}

// Names the content beside the file, if it has no name yet, and renames it over the file.
FileResult FileReplacement::rename() {
  if (FileResult result = resultOf([&] { return fdatasync(content_); })) return result;
  if (target_ >= 0) {
    // Owner first, since a new owner drops the set-user-ID and set-group-ID bits. Only root may
    // give a file to another owner; for others the file is theirs already.
    (void)fchown(content_, old_.st_uid, old_.st_gid);
    if (FileResult result = resultOf([&] { return fchmod(content_, old_.st_mode & 07777); })) {
      return result;
    }
  }

  const std::string self = "/proc/self/fd/" + std::to_string(content_);
  const std::string prefix = "." + name_.substr(0, kNamePrefixLength) + ".orlax-";
  std::random_device random;
  for (int attempt = 0; beside_.empty(); ++attempt) {
    if (attempt == kNameAttempts) return EEXIST;
    const std::string name = prefix + std::to_string(random());
    // Through /proc for any user; without it, only root may link a descriptor.
    int linked = linkat(AT_FDCWD, self.c_str(), directory_, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked < 0 && errno == ENOENT) {
      linked = linkat(content_, "", directory_, name.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0) {
      beside_ = name;
    } else if (errno == ENOENT || errno == EPERM) {
      return kRenameRefused;
    } else if (errno != EEXIST) {
      return errno;
    }
  }
  if (renameat(directory_, beside_.c_str(), directory_, name_.c_str()) < 0) {
    const int error = errno;
    // The directory forbids it (sticky, and the file is another's), or the file is mounted.
    return error == EPERM || error == EACCES || error == EBUSY ? kRenameRefused : error;
  }
  beside_.clear();
  made_ = false;

  // The directory may be one that cannot be read or synced; then the rename is all there is.
  const int directory =
      uninterrupted([&] { return ::openat(directory_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (directory < 0) return kFileOk;
  const FileResult synced = resultOf([&] { return fsync(directory); });
  ::close(directory);
  return synced == EINVAL ? kFileOk : synced;
}

// The whole content, written over the file from its start.
FileResult FileReplacement::overwrite() {
  struct stat content {};
  if (fstat(content_, &content) < 0) return errno;
  // A full disk is found before any old byte is gone.
  if (content.st_size > 0 && fallocate(target_, FALLOC_FL_KEEP_SIZE, 0, content.st_size) < 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    return errno;
  }
  std::array<char, kBufferSize> bytes{};
  off_t position = 0;
  while (true) {
    const ssize_t count =
        uninterrupted([&] { return pread(content_, bytes.data(), bytes.size(), position); });
    if (count < 0) return errno;
    if (count == 0) break;
    if (!writeAll(target_, {bytes.data(), size_t(count)}, position)) return errno;
    position += count;
  }
  if (FileResult result = resultOf([&] { return ftruncate(target_, position); })) return result;
  return resultOf([&] { return fdatasync(target_); });
}

}  // namespace orlax
