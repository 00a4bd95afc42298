#include "platform/file_replacement.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/system_calls.h"

namespace orlax {
namespace {

constexpr size_t kBufferSize = 65536;
constexpr int kNameAttempts = 100;
constexpr size_t kNamePrefixLength = 64;  // of the file's name, in that of the content beside it
constexpr int kMostLinks = 40;            // in one path, as the kernel follows them
constexpr const char* kAccessList = "system.posix_acl_access";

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

// Bytes [begin, end) of `from`, to the same places in `to`.
bool copyRange(int from, int to, off_t begin, off_t end) {
  std::array<char, kBufferSize> bytes{};
  for (off_t position = begin; position < end;) {
    const size_t wanted = size_t(std::min<off_t>(off_t(bytes.size()), end - position));
    const ssize_t count =
        uninterrupted([&] { return pread(from, bytes.data(), wanted, position); });
    if (count < 0) return false;
    if (count == 0) return errno = EIO, false;
    if (!writeAll(to, {bytes.data(), size_t(count)}, position)) return false;
    position += count;
  }
  return true;
}

// The entries of a file's access list beyond its permission bits, as the system stores them:
// empty where it has none.
FileResult readAccessList(int descriptor, std::string& list) {
  ssize_t size = fgetxattr(descriptor, kAccessList, nullptr, 0);
  if (size > 0) {
    list.resize(size_t(size));
    size = fgetxattr(descriptor, kAccessList, list.data(), list.size());
  }
  if (size < 0 && errno != ENODATA && errno != ENOTSUP) return errno;
  list.resize(size_t(std::max<ssize_t>(size, 0)));
  return kFileOk;
}

// An empty list removes the one that the file has, such as the default list of the directory that
// a new file takes, which may let in somebody whom the old file kept out.
FileResult writeAccessList(int descriptor, const std::string& list) {
  if (!list.empty()) {
    return resultOf(
        [&] { return fsetxattr(descriptor, kAccessList, list.data(), list.size(), 0); });
  }
  return fremovexattr(descriptor, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP
             ? kFileOk
             : errno;
}

bool isSameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Where a directory, rather than the disk or the file system, keeps a file out of it.
bool isRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

Descriptor openAt(int directory, const char* name, int flags, mode_t mode = 0) {
  return Descriptor(aboveStandardStreams(
      uninterrupted([&] { return ::openat(directory, name, flags | O_CLOEXEC, mode); })));
}

// Whether a store, of this process or another, holds the file locked.
bool isLocked(int descriptor) {
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return flock(descriptor, LOCK_UN), false;
  return errno == EWOULDBLOCK;
}

bool isOnProc(int descriptor) {
  struct statfs system {};
  return fstatfs(descriptor, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

std::string readLink(int link) {
  std::array<char, PATH_MAX> target{};
  const ssize_t length = readlinkat(link, "", target.data(), target.size());
  return length > 0 && size_t(length) < target.size() ? std::string(target.data(), length) : "";
}

// The names of `path` go before those still to be walked.
void prependNames(std::deque<std::string>& names, std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const size_t length = std::min(path.find('/'), path.size());
    if (length > 0) parts.emplace_back(path.substr(0, length));
    path.remove_prefix(std::min(length + 1, path.size()));
  }
  names.insert(names.begin(), parts.begin(), parts.end());
}

// The end of a path, walked as the kernel walks it.
struct PathEnd {
  Descriptor directory;      // that holds the entry; none where no entry names the file
  std::string name;          // of the entry
  bool throughProc = false;  // the path follows a link of /proc, to the file or on the way
};

// Each name is looked up in the directory reached so far, ".." is that directory's parent, and a
// symbolic link is replaced by its text. A link of /proc has no text to go by: it leads to a file
// that is open somewhere, and the kernel follows it. The walk takes no name on trust: its end
// counts only where it is the file that the path opened.
PathEnd findEnd(const std::string& path, const struct stat& file) {
  PathEnd end;
  Descriptor directory = openAt(AT_FDCWD, path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY);
  std::deque<std::string> names;
  prependNames(names, path);
  for (int links = 0; directory && !names.empty();) {
    const std::string name = std::move(names.front());
    names.pop_front();
    Descriptor next = openAt(directory.get(), name.c_str(), O_PATH | O_NOFOLLOW);
    struct stat status {};
    if (!next || fstat(next.get(), &status) < 0) break;
    if (!S_ISLNK(status.st_mode)) {
      if (names.empty()) {
        if (isSameFile(status, file)) end.directory = std::move(directory), end.name = name;
        break;
      }
      directory = std::move(next);
    } else if (++links > kMostLinks) {
      break;
    } else if (isOnProc(next.get())) {
      end.throughProc = true;
      if (names.empty()) break;
      directory = openAt(directory.get(), name.c_str(), O_PATH | O_DIRECTORY);
    } else {
      const std::string target = readLink(next.get());
      if (target.empty()) break;
      if (target.front() == '/') directory = openAt(AT_FDCWD, "/", O_PATH | O_DIRECTORY);
      prependNames(names, target);
    }
  }
  return end;
}

// For a file that cannot keep the old one's owner and group: the owner's permissions for its new
// owner, who may write it as it wrote the old one, and for everybody else none that somebody who
// falls into their class lacked. The old owner now falls among the group or the others; with
// another group, so may the old group's members, and the others may be in the new group. Where
// the old file had an access list, its group bits are only the most that any entry gave, and
// everybody else gets nothing.
mode_t permissionsForAnotherOwner(const struct stat& old, const struct stat& file, bool hadList) {
  const mode_t owner = (old.st_mode >> 6) & 7, group = (old.st_mode >> 3) & 7,
               others = old.st_mode & 7;
  const mode_t forOwner = owner << 6 | S_IWUSR;
  if (hadList) return forOwner;
  const mode_t shared = owner & group & others;
  const bool sameGroup = file.st_gid == old.st_gid;
  return forOwner | (sameGroup ? owner & group : shared) << 3 |
         (sameGroup ? owner & others : shared);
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
  bool openTarget(const std::string& path);
  bool openBeside();
  std::string besideName() const;
  void writeTo(const Descriptor& descriptor);
  FileResult rename();
  FileResult overwrite();

  Descriptor target_;      // the file, opened for writing
  struct stat old_ {};     // what it was
  bool made_ = false;      // by this replacement, and removed unless committed
  PathEnd end_;            // the file's entry, where it is known
  Descriptor gathered_;    // the content, unless it is written as it comes
  bool isBeside_ = false;  // in the entry's directory, to be renamed over the entry
  std::string beside_;     // the name that it has there, for the moment before the rename
  std::unique_ptr<DescriptorBuffer> buffer_;
  std::ostream stream_{nullptr};
};

FileReplacement::Content::Content(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return;
  if (!openTarget(path) || fstat(target_.get(), &old_) < 0) return;
  const bool regular = S_ISREG(old_.st_mode);
  if ((regular || S_ISBLK(old_.st_mode)) && isLocked(target_.get())) return;
  if (!regular) {
    writeTo(target_);
    return;
  }

  end_ = findEnd(path, old_);
  if (end_.directory && !end_.throughProc && !openBeside()) return;
  isBeside_ = bool(gathered_);
  // Else gathered in memory, to be written over the file in place.
  if (!gathered_) gathered_ = Descriptor(aboveStandardStreams(memfd_create("export", MFD_CLOEXEC)));
  if (gathered_) writeTo(gathered_);
}

// As `: >> path` opens it, so that the kernel judges; O_EXCL first tells a file that it makes.
bool FileReplacement::Content::openTarget(const std::string& path) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_NOCTTY;
  target_ = openAt(AT_FDCWD, path.c_str(), kFlags | O_EXCL, 0666);  // the umask decides, as usual
  made_ = bool(target_);
  if (target_ || errno != EEXIST) return made_;
  // Only a link that leads to nothing yet has the kernel make a file now, which is then ours.
  struct stat before {};
  const bool existed = stat(path.c_str(), &before) == 0 || errno != ENOENT;
  target_ = openAt(AT_FDCWD, path.c_str(), kFlags, 0666);
  struct stat made {};
  made_ = target_ && !existed && fstat(target_.get(), &made) == 0 && made.st_uid == geteuid();
  return bool(target_);
}

// A file for the content in the entry's directory: without a name, which no other process can
// open, or else with one of its own. False where that fails for another reason than the
// directory's refusal, which leaves the in-place way.
bool FileReplacement::Content::openBeside() {
  const int directory = end_.directory.get();
  gathered_ = openAt(directory, ".", O_TMPFILE | O_RDWR, 0600);
  if (gathered_) return true;
  if (errno == EOPNOTSUPP || errno == EISDIR) {
    for (int attempt = 0; !gathered_ && attempt < kNameAttempts; ++attempt) {
      beside_ = besideName();
      gathered_ = openAt(directory, beside_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
      if (!gathered_ && errno != EEXIST) break;
    }
    if (gathered_) return true;
    beside_.clear();
  }
  return isRefusal(errno);
}

// Hidden, and telling whose it is should the process end before it is gone.
std::string FileReplacement::Content::besideName() const {
  return "." + end_.name.substr(0, kNamePrefixLength) + ".orlax-" + std::to_string(arc4random());
}

void FileReplacement::Content::writeTo(const Descriptor& descriptor) {
  buffer_ = std::make_unique<DescriptorBuffer>(descriptor.get());
  stream_.rdbuf(buffer_.get());
}

FileReplacement::Content::~Content() {
  const int directory = end_.directory.get();
  if (!beside_.empty()) unlinkat(directory, beside_.c_str(), 0);
  struct stat entry {};
  if (made_ && directory >= 0 &&
      fstatat(directory, end_.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
      isSameFile(entry, old_)) {
    unlinkat(directory, end_.name.c_str(), 0);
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
  const int content = gathered_.get(), directory = end_.directory.get();
  if (FileResult result = resultOf([&] { return fdatasync(content); })) return result;
  // A content that has a name already, where the file system has no files without one, lets
  // nobody in while it changes hands.
  if (!beside_.empty()) {
    if (FileResult result = resultOf([&] { return fchmod(content, 0); })) return result;
  }
  // Owner first, since a new owner drops the set-user-ID and set-group-ID bits. Only root may
  // give a file to another owner; others may keep the group where they belong to it.
  if (fchown(content, old_.st_uid, old_.st_gid) < 0) (void)fchown(content, -1, old_.st_gid);
  struct stat gathered {};
  if (fstat(content, &gathered) < 0) return errno;
  bool isOldOwner = gathered.st_uid == old_.st_uid && gathered.st_gid == old_.st_gid;
  // Else the content is for this user alone until it is the file, and takes no access list: the
  // entries of the old one are meant for the old owner and group. Nor can a content take them
  // whose file system has no lists, beside a file mounted from one that has, or that names a user
  // whom this process cannot name, in a user namespace.
  std::string list;
  if (FileResult result = readAccessList(target_.get(), list)) return result;
  FileResult listed = writeAccessList(content, isOldOwner ? list : "");
  if ((listed == ENOTSUP || listed == EINVAL) && isOldOwner) {
    isOldOwner = false;
    listed = writeAccessList(content, "");
  }
  if (listed) return listed;
  const mode_t permissions = isOldOwner ? old_.st_mode & 07777 : 0600;
  if (FileResult result = resultOf([&] { return fchmod(content, permissions); })) return result;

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
  if (renameat(directory, beside_.c_str(), directory, end_.name.c_str()) < 0) {
    const int error = errno;
    unlinkat(directory, beside_.c_str(), 0);
    beside_.clear();
    // The directory forbids it (sticky, and the file is another's), or the file is mounted.
    return error == EPERM || error == EACCES || error == EBUSY ? kRenameRefused : error;
  }
  beside_.clear();
  if (!isOldOwner) {
    const mode_t permissions = permissionsForAnotherOwner(old_, gathered, !list.empty());
    if (FileResult result = resultOf([&] { return fchmod(content, permissions); })) return result;
  }
  return syncDirectory(directory);
}

// The whole content, written over the file from its start. A full disk is found before any old
// byte is gone: the file system reserves the room first, or else the part beyond the old end is
// written first. A failure gives back what was reserved or written beyond the old end.
FileResult FileReplacement::Content::overwrite() {
  const int content = gathered_.get(), target = target_.get();
  struct stat gathered {};
  struct stat now {};
  if (fstat(content, &gathered) < 0 || fstat(target, &now) < 0) return errno;
  const auto fail = [&](int error) {
    (void)ftruncate(target, now.st_size);
    return error;
  };
  const off_t size = gathered.st_size;
  off_t head = size;  // what goes over the old content, after the rest
  if (size > 0 &&
      uninterrupted([&] { return fallocate(target, FALLOC_FL_KEEP_SIZE, 0, size); }) < 0) {
    if (errno != EOPNOTSUPP && errno != ENOSYS) return fail(errno);
    head = std::min(size, now.st_size);
    if (!copyRange(content, target, head, size)) return fail(errno);
  }
  if (!copyRange(content, target, 0, head)) return fail(errno);
  if (FileResult result = resultOf([&] { return ftruncate(target, size); })) return result;
  if (FileResult result = resultOf([&] { return fdatasync(target); })) return result;
  // The entry of a file that this replacement made must last as well.
  return made_ && end_.directory ? syncDirectory(end_.directory.get()) : kFileOk;
}

FileReplacement::FileReplacement(const std::string& path)
    : content_(std::make_unique<Content>(path)) {}

FileReplacement::~FileReplacement() = default;

std::ostream& FileReplacement::stream() { return content_->stream(); }

FileResult FileReplacement::commit() { return content_->commit(); }

}  // namespace orlax
