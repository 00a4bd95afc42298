#include "platform/file_replacement.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/system_calls.h"

namespace orlax {
namespace {

constexpr size_t kBufferSize = 65536;
constexpr int kNameAttempts = 100;
constexpr size_t kNamePrefixLength = 64;  // of the file's name, in that of the content beside it

// What rename answers where the content has to be written over the file instead.
constexpr FileResult kRenameRefused = -2;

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

bool isSameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether `path` is itself the entry of the open file, and no link to it.
bool namesItself(const std::string& path, int descriptor) {
  struct stat entry {};
  struct stat file {};
  return lstat(path.c_str(), &entry) == 0 && fstat(descriptor, &file) == 0 &&
         isSameFile(entry, file);
}

// The file at `path`, opened for writing; the kernel follows the links. `throughProc` tells of a
// path that may lead through a link of /proc to a file that is open somewhere, which must stay the
// file that it is.
Descriptor openTarget(const std::string& path, int flags, bool& throughProc) {
  open_how how{};
  how.flags = flags | O_WRONLY | O_CLOEXEC | O_NOCTTY;
  how.mode = (flags & O_CREAT) ? 0666 : 0;  // as for any new file, the umask decides
  how.resolve = RESOLVE_NO_MAGICLINKS;
  int descriptor = int(uninterrupted(
      [&] { return syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how); }));
  const int error = errno;
  if (descriptor < 0 && (error == ELOOP || error == ENOSYS || error == EPERM)) {
    // ELOOP is also the answer to a loop of links, which this open refuses again.
    descriptor =
        uninterrupted([&] { return ::open(path.c_str(), int(how.flags), mode_t(how.mode)); });
    // Where the kernel may not be asked, only a path that names the file itself is sure to.
    throughProc = descriptor >= 0 && (error == ELOOP || !namesItself(path, descriptor));
  }
  return Descriptor(aboveStandardStreams(descriptor));
}

// Whether a store, of this process or another, holds the file locked.
bool isLocked(int descriptor) {
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return flock(descriptor, LOCK_UN), false;
  return errno == EWOULDBLOCK;
}

Descriptor openDirectory(const std::filesystem::path& path) {
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  return Descriptor(aboveStandardStreams(
      uninterrupted([&] { return ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); })));
}

// The stream's bytes go to a descriptor that it does not own.
class DescriptorBuffer : public std::streambuf {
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

}  // namespace

class FileReplacement::Content {
 public:
  explicit Content(const std::string& path);
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;
  ~Content();

  std::ostream& stream() { return stream_; }
  FileResult commit();

 private:
  void openNew(const std::string& path);
  void findEntry(const std::string& path);
  void openBeside(mode_t mode);
  std::string besideName() const;
  void writeTo(const Descriptor& descriptor);
  FileResult rename();
  FileResult overwrite();

  Descriptor target_;      // the file, opened for writing; none for a new one
  struct stat old_ {};     // what it was
  bool made_ = false;      // empty, by this replacement or the kernel; removed unless committed
  Descriptor directory_;   // of the file's entry, where it is known
  std::string name_;       // of that entry
  Descriptor gathered_;    // the content, unless it is written as it comes
  bool isBeside_ = false;  // in that directory, to be renamed over the entry
  std::string beside_;     // the name that it has there, for the moment before the rename
  std::unique_ptr<DescriptorBuffer> buffer_;
  std::ostream stream_{nullptr};
};

FileReplacement::Content::Content(const std::string& path) {
  if (path.find('\0') != std::string::npos) return;
  bool throughProc = false;
  target_ = openTarget(path, 0, throughProc);
  if (!target_ && errno == ENOENT) {
    struct stat entry {};
    if (lstat(path.c_str(), &entry) != 0 && errno == ENOENT) {
      openNew(path);
      return;
    }
    target_ = openTarget(path, O_CREAT, throughProc);
    made_ = bool(target_);
  }
  if (!target_ || fstat(target_.get(), &old_) < 0) return;
  const bool regular = S_ISREG(old_.st_mode);
  if ((regular || S_ISBLK(old_.st_mode)) && isLocked(target_.get())) return;
  if (!regular) {
    writeTo(target_);
    return;
  }

  findEntry(path);
  if (directory_ && !throughProc) openBeside(0600);  // the old file's mode comes before the rename
  isBeside_ = bool(gathered_);
  // Else gathered in memory, to be written over the file in place.
  if (!gathered_) gathered_ = Descriptor(aboveStandardStreams(memfd_create("export", MFD_CLOEXEC)));
  if (gathered_) writeTo(gathered_);
}

// Nothing is there yet: the content takes the name that the path gives it.
void FileReplacement::Content::openNew(const std::string& path) {
  const std::filesystem::path name = std::filesystem::path(path).filename();
  if (name.empty() || name == "." || name == "..") return;
  directory_ = openDirectory(path);
  if (!directory_) return;
  name_ = name;
  openBeside(0666);
  isBeside_ = bool(gathered_);
  if (gathered_) writeTo(gathered_);
}

// The directory entry that names the file: the path itself where it is no link, else the kernel's
// name for the file that it opened, which holds no link.
void FileReplacement::Content::findEntry(const std::string& path) {
  std::filesystem::path name = path;
  if (!namesItself(path, target_.get())) {
    std::error_code error;
    name = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(target_.get()), error);
    if (error || !name.is_absolute()) return;
  }
  Descriptor directory = openDirectory(name);
  struct stat entry {};
  if (!directory ||
      fstatat(directory.get(), name.filename().c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
      !isSameFile(entry, old_)) {
    return;
  }
  directory_ = std::move(directory);
  name_ = name.filename();
}

// A file for the content in the directory: without a name, which no other process can open, or
// else with one of its own.
void FileReplacement::Content::openBeside(mode_t mode) {
  gathered_ = Descriptor(aboveStandardStreams(uninterrupted(
      [&] { return ::openat(directory_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode); })));
  if (gathered_ || (errno != EOPNOTSUPP && errno != EISDIR)) return;
  for (int attempt = 0; !gathered_ && attempt < kNameAttempts; ++attempt) {
    beside_ = besideName();
    gathered_ = Descriptor(aboveStandardStreams(uninterrupted([&] {
      return ::openat(directory_.get(), beside_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                      mode);
    })));
    if (!gathered_ && errno != EEXIST) break;
  }
  if (!gathered_) beside_.clear();
}

// Hidden, and telling whose it is should the process end before it is gone.
std::string FileReplacement::Content::besideName() const {
  return "." + name_.substr(0, kNamePrefixLength) + ".orlax-" + std::to_string(arc4random());
}

void FileReplacement::Content::writeTo(const Descriptor& descriptor) {
  buffer_ = std::make_unique<DescriptorBuffer>(descriptor.get());
  stream_.rdbuf(buffer_.get());
}

FileReplacement::Content::~Content() {
  if (!beside_.empty()) unlinkat(directory_.get(), beside_.c_str(), 0);
  // A file that was made for this replacement goes, unless somebody has written to it meanwhile.
  struct stat entry {};
  if (made_ && directory_ &&
      fstatat(directory_.get(), name_.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
      isSameFile(entry, old_) && entry.st_size == 0) {
    unlinkat(directory_.get(), name_.c_str(), 0);
  }
}

FileResult FileReplacement::Content::commit() {
  if (!stream_.flush()) return EIO;
  FileResult result = kFileOk;
  if (gathered_) {
    result = isBeside_ ? rename() : kRenameRefused;
    if (result == kRenameRefused) result = overwrite();
  }
  if (result == kFileOk) made_ = false;
  return result;
}

// Names the content beside the file, if it has no name yet, and renames it over the file.
FileResult FileReplacement::Content::rename() {
  const int content = gathered_.get(), directory = directory_.get();
  if (FileResult result = resultOf([&] { return fdatasync(content); })) return result;
  if (target_) {
    // Owner first, since a new owner drops the set-user-ID and set-group-ID bits. Only root may
    // give a file to another owner; others may keep the group where they belong to it.
    if (fchown(content, old_.st_uid, old_.st_gid) < 0) (void)fchown(content, -1, old_.st_gid);
    if (FileResult result = resultOf([&] { return fchmod(content, old_.st_mode & 07777); })) {
      return result;
    }
  }

  const std::string self = "/proc/self/fd/" + std::to_string(content);
  for (int attempt = 0; beside_.empty(); ++attempt) {
    if (attempt == kNameAttempts) return EEXIST;
    const std::string name = besideName();
    // Through /proc for any user; without it, an older kernel lets only root link a descriptor.
    int linked = linkat(AT_FDCWD, self.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked < 0 && errno == ENOENT) {
      linked = linkat(content, "", directory, name.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0) {
      beside_ = name;
    } else if (errno == ENOENT || errno == EPERM) {
      return kRenameRefused;
    } else if (errno != EEXIST) {
      return errno;
    }
  }
  if (renameat(directory, beside_.c_str(), directory, name_.c_str()) < 0) {
    const int error = errno;
    unlinkat(directory, beside_.c_str(), 0);
    beside_.clear();
    // The directory forbids it (sticky, and the file is another's), or the file is mounted.
    return error == EPERM || error == EACCES || error == EBUSY ? kRenameRefused : error;
  }
  beside_.clear();
  return syncDirectory(directory);
}

// The whole content, written over the file from its start.
FileResult FileReplacement::Content::overwrite() {
  if (!target_) {
    // A new file whose content could not be given a name: the file is made now.
    target_ = Descriptor(aboveStandardStreams(uninterrupted([&] {
      return ::openat(directory_.get(), name_.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    })));
    if (!target_ || fstat(target_.get(), &old_) < 0) return errno;
    made_ = true;
  }
  const int content = gathered_.get(), target = target_.get();
  struct stat gathered {};
  if (fstat(content, &gathered) < 0) return errno;
  // A full disk is found before any old byte is gone, where the file system can tell.
  if (gathered.st_size > 0 && uninterrupted([&] {
                                return fallocate(target, FALLOC_FL_KEEP_SIZE, 0, gathered.st_size);
                              }) < 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    return errno;
  }
  std::array<char, kBufferSize> bytes{};
  off_t position = 0;
  while (true) {
    const ssize_t count =
        uninterrupted([&] { return pread(content, bytes.data(), bytes.size(), position); });
    if (count < 0) return errno;
    if (count == 0) break;
    if (!writeAll(target, {bytes.data(), size_t(count)}, position)) return errno;
    position += count;
  }
  if (FileResult result = resultOf([&] { return ftruncate(target, position); })) return result;
  return resultOf([&] { return fdatasync(target); });
}

FileReplacement::FileReplacement(const std::string& path)
    : content_(std::make_unique<Content>(path)) {}

FileReplacement::~FileReplacement() = default;

std::ostream& FileReplacement::stream() { return content_->stream(); }

FileResult FileReplacement::commit() { return content_->commit(); }

}  // namespace orlax
