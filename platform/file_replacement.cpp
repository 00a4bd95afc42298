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
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <optional>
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

// Writes `bytes` at `position`, or else where the descriptor stands. How many it wrote: all of
// them, or fewer with errno set.
size_t writeAll(int descriptor, std::string_view bytes, off_t position = -1) {
  size_t written = 0;
  while (written < bytes.size()) {
    const std::string_view rest = bytes.substr(written);
    const ssize_t count = uninterrupted([&] {
      return position < 0 ? ::write(descriptor, rest.data(), rest.size())
                          : ::pwrite(descriptor, rest.data(), rest.size(), position + written);
    });
    if (count < 0) return written;
    if (count == 0) return errno = EIO, written;
    written += size_t(count);
  }
  return written;
}

// Where copyRange writes: at the same places, or where the descriptor stands.
enum Placement : bool { kSamePlaces, kWhereItStands };

// Copies bytes [begin, end) of `from` to `to`. True where it copied all of them; `copied` tells
// how many it did.
bool copyRange(int from, int to, off_t begin, off_t end, Placement placement = kSamePlaces,
               off_t* copied = nullptr) {
  std::array<char, kBufferSize> bytes{};
  off_t position = begin;
  const auto stop = [&](int error) {
    if (copied) *copied = position - begin;
    errno = error;
    return position == end;
  };
  while (position < end) {
    const size_t wanted = size_t(std::min<off_t>(off_t(bytes.size()), end - position));
    const ssize_t count =
        uninterrupted([&] { return pread(from, bytes.data(), wanted, position); });
    if (count <= 0) return stop(count < 0 ? errno : EIO);
    const off_t at = placement == kSamePlaces ? position : -1;
    const size_t written = writeAll(to, {bytes.data(), size_t(count)}, at);
    position += off_t(written);
    if (written < size_t(count)) return stop(errno);
  }
  return stop(errno);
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

bool isBefore(const struct statx_timestamp& time, const struct timespec& other) {
  return time.tv_sec < other.tv_sec ||
         (time.tv_sec == other.tv_sec && time.tv_nsec < other.tv_nsec);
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

// Empty where it cannot be read.
std::string readLink(int link) {
  std::array<char, PATH_MAX> target{};
  const ssize_t length = readlinkat(link, "", target.data(), target.size());
  if (length >= ssize_t(target.size())) errno = ENAMETOOLONG;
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

bool isOwnDescriptorList(int directory) {
  struct stat listed {};
  struct stat own {};
  if (fstat(directory, &listed) < 0) return false;
  for (const char* path : {"/proc/self/fd", "/proc/thread-self/fd"}) {
    if (stat(path, &own) == 0 && isSameFile(own, listed)) return true;
  }
  return false;
}

// A copy of the descriptor of this process, open for writing `file`, that the link `name` of
// `directory` stands for; none where it is no such link. The copy shares the descriptor's offset
// and flags, and stays the same file should another thread close the descriptor meanwhile.
Descriptor ownDescriptor(int directory, const std::string& name, const struct stat& file) {
  int descriptor = -1;
  const char* const last = name.data() + name.size();
  const auto [end, error] = std::from_chars(name.data(), last, descriptor);
  if (error != std::errc() || end != last || !isOwnDescriptorList(directory)) return {};
  Descriptor copy(fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
  const int flags = copy ? fcntl(copy.get(), F_GETFL) : -1;
  struct stat status {};
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || fstat(copy.get(), &status) < 0 ||
      !isSameFile(status, file)) {
    return {};
  }
  return copy;
}

// The end of a path, walked as the kernel walks it.
struct PathEnd {
  Descriptor directory;      // that holds the entry; none where no entry names the file
  std::string name;          // of the entry
  bool throughProc = false;  // the path follows a link of /proc, to the file or on the way
  Descriptor own;            // a copy of the process's descriptor that a link of /proc ends in
  int error = 0;             // that stopped the walk
};

// Each name is looked up in the directory reached so far, ".." is that directory's parent, and a
// symbolic link is replaced by its text. A link of /proc has no text to go by: it leads to a file
// that is open somewhere, and the kernel follows it. The walk takes no name on trust: its end
// counts only where it is the file that the path opened. The kernel has just walked the same path,
// so a walk that fails, short of descriptors or memory, knows nothing of the file.
PathEnd findEnd(const std::string& path, const struct stat& file) {
  PathEnd end;
  const auto failed = [&end](int error) {
    end.error = error;
    return std::move(end);
  };
  Descriptor directory = openAt(AT_FDCWD, path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY);
  std::deque<std::string> names;
  prependNames(names, path);
  for (int links = 0; !names.empty();) {
    if (!directory) return failed(errno);
    const std::string name = std::move(names.front());
    names.pop_front();
    Descriptor next = openAt(directory.get(), name.c_str(), O_PATH | O_NOFOLLOW);
    struct stat status {};
    if (!next || fstat(next.get(), &status) < 0) return failed(errno);
    if (!S_ISLNK(status.st_mode)) {
      if (names.empty()) {
        if (isSameFile(status, file)) end.directory = std::move(directory), end.name = name;
        return end;
      }
      directory = std::move(next);
    } else if (++links > kMostLinks) {
      return failed(ELOOP);
    } else if (isOnProc(next.get())) {
      end.throughProc = true;
      if (names.empty()) {
        end.own = ownDescriptor(directory.get(), name, file);
        return end;
      }
      directory = openAt(directory.get(), name.c_str(), O_PATH | O_DIRECTORY);
    } else {
      const std::string target = readLink(next.get());
      if (target.empty()) return failed(errno);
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
    return writeAll(descriptor_, pending) == pending.size() ? 0 : -1;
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
  // How the content takes the old one's place, chosen when the file is opened:
  //
  //   the file, or the path to it                        way
  //   -------------------------------------------------  ------------------------------------------
  //   a link of /proc to a descriptor of this process    own descriptor: gathered, then written
  //     that is open for writing, as /dev/stdout is        through that descriptor, where its
  //                                                        output stands and with its flags
  //   any other file that is not regular: a pipe, a      streamed: written into it as it comes
  //     device
  //   an entry that names it, in a directory where a     renamed: gathered beside the file, then
  //     file for the content can be made                   renamed over the entry
  //   any other path through /proc, an entry that        in place: gathered in memory, then
  //     names another file, a directory that refuses       written over the old content
  //     the content's file
  //
  // Commit lowers renamed to in place where the content cannot be linked or renamed over the
  // entry (another's file in a sticky directory, a mounted file), or its file system cannot set a
  // mode. A walk of the path that fails, or a content's file that cannot be made for another
  // reason than the directory's refusal, fails the replacement.
  enum class Way { kStreamed, kOwnDescriptor, kRenamed, kInPlace };

  bool openTarget(const std::string& path);
  std::optional<Way> openBeside();
  std::string besideName() const;
  void forgetBesideName();
  void writeTo(const Descriptor& descriptor);
  std::optional<FileResult> rename();
  FileResult overwrite();
  FileResult writeThroughOwnDescriptor();
  void removeMadeFile();

  Way way_ = Way::kStreamed;
  bool committed_ = false;
  Descriptor target_;    // the file, opened for writing
  struct stat old_ {};   // what it was
  bool made_ = false;    // by this replacement, and removed unless committed
  PathEnd end_;          // the file's entry, where it is known
  Descriptor gathered_;  // the content, unless it is streamed
  std::string beside_;   // the name that it has beside the file, for the moment before the rename
  std::unique_ptr<DescriptorBuffer> buffer_;
  std::ostream stream_{nullptr};
};

FileReplacement::Content::Content(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return;
  if (!openTarget(path) || fstat(target_.get(), &old_) < 0) return;
  const bool regular = S_ISREG(old_.st_mode);
  if ((regular || S_ISBLK(old_.st_mode)) && isLocked(target_.get())) return;
  end_ = findEnd(path, old_);
  if (end_.error) return;
  if (end_.own) {
    way_ = Way::kOwnDescriptor;
  } else if (!regular) {
    way_ = Way::kStreamed;
    writeTo(target_);
    return;
  } else if (end_.directory && !end_.throughProc) {
    const std::optional<Way> way = openBeside();
    if (!way) return;
    way_ = *way;
  } else {
    way_ = Way::kInPlace;
  }
  if (!gathered_) gathered_ = Descriptor(aboveStandardStreams(memfd_create("export", MFD_CLOEXEC)));
  if (gathered_) writeTo(gathered_);
}

// As `: >> path` opens it, so that the kernel judges; O_EXCL first tells a file that it makes.
bool FileReplacement::Content::openTarget(const std::string& path) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_NOCTTY;
  target_ = openAt(AT_FDCWD, path.c_str(), kFlags | O_EXCL, 0666);  // the umask decides, as usual
  made_ = bool(target_);
  if (target_ || errno != EEXIST) return made_;
  // Through a link that leads to nothing yet, the kernel makes the file now. It counts as made
  // here only where nothing else can be: this user's, empty, with no other link, and born since
  // just before the open. A link that another user turned to one of this user's files meanwhile
  // leads to a file that is older.
  struct timespec start {};
  clock_gettime(CLOCK_REALTIME_COARSE, &start);  // the clock of the file system's times
  target_ = openAt(AT_FDCWD, path.c_str(), kFlags, 0666);
  if (!target_) return false;
  struct statx made {};
  constexpr unsigned kWanted = STATX_BTIME | STATX_UID | STATX_NLINK | STATX_SIZE;
  made_ = statx(target_.get(), "", AT_EMPTY_PATH, kWanted, &made) == 0 &&
          (made.stx_mask & kWanted) == kWanted && made.stx_uid == geteuid() && made.stx_size == 0 &&
          made.stx_nlink == 1 && !isBefore(made.stx_btime, start);
  return true;
}

// A file for the content in the entry's directory, to be renamed over the entry: without a name,
// which no other process can open, or else with one of its own. Where the directory refuses one,
// the content goes in place; where that fails for another reason, nowhere.
std::optional<FileReplacement::Content::Way> FileReplacement::Content::openBeside() {
  const int directory = end_.directory.get();
  gathered_ = openAt(directory, ".", O_TMPFILE | O_RDWR, 0600);
  if (gathered_) return Way::kRenamed;
  if (errno == EOPNOTSUPP || errno == EISDIR) {
    for (int attempt = 0; !gathered_ && attempt < kNameAttempts; ++attempt) {
      beside_ = besideName();
      gathered_ = openAt(directory, beside_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
      if (!gathered_ && errno != EEXIST) break;
    }
    if (gathered_) return Way::kRenamed;
    beside_.clear();
  }
  if (isRefusal(errno)) return Way::kInPlace;
  return std::nullopt;
}

// Hidden, and telling whose it is should the process end before it is gone.
std::string FileReplacement::Content::besideName() const {
  return "." + end_.name.substr(0, kNamePrefixLength) + ".orlax-" + std::to_string(arc4random());
}

void FileReplacement::Content::forgetBesideName() {
  if (!beside_.empty()) unlinkat(end_.directory.get(), beside_.c_str(), 0);
  beside_.clear();
}

void FileReplacement::Content::writeTo(const Descriptor& descriptor) {
  buffer_ = std::make_unique<DescriptorBuffer>(descriptor.get());
  stream_.rdbuf(buffer_.get());
}

FileReplacement::Content::~Content() {
  forgetBesideName();
  if (made_) removeMadeFile();
}

// While its entry still names it and it is still empty: what another process wrote into the file
// since is not this replacement's to take away.
void FileReplacement::Content::removeMadeFile() {
  const int directory = end_.directory.get();
  struct stat entry {};
  if (directory >= 0 && fstatat(directory, end_.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
      isSameFile(entry, old_) && entry.st_size == 0) {
    unlinkat(directory, end_.name.c_str(), 0);
  }
}

// Runs once: a second commit would link the content again, beside a file that is the content.
FileResult FileReplacement::Content::commit() {
  if (committed_) return EINVAL;
  committed_ = true;
  const bool flushed = bool(stream_.flush());
  stream_.rdbuf(nullptr);  // what comes after the commit has no place to go
  if (!flushed) return EIO;
  FileResult result = kFileOk;
  if (way_ == Way::kOwnDescriptor) result = writeThroughOwnDescriptor();
  if (way_ == Way::kRenamed) {
    const std::optional<FileResult> renamed = rename();
    if (renamed) {
      result = *renamed;
    } else {
      forgetBesideName();
      way_ = Way::kInPlace;
    }
  }
  if (way_ == Way::kInPlace) result = overwrite();
  if (result == kFileOk) made_ = false;
  return result;
}

// Names the content beside the file, if it has no name yet, and renames it over the file. Nothing
// where the directory, a mount or the file system will not have the content take the file's place
// so, and it is written in place instead.
std::optional<FileResult> FileReplacement::Content::rename() {
  const int content = gathered_.get(), directory = end_.directory.get();
  // A file system that cannot set a mode cannot give the content the file's.
  const auto cannotSetMode = [](FileResult result) {
    return result == ENOSYS || result == EOPNOTSUPP;
  };
  if (FileResult result = resultOf([&] { return fdatasync(content); })) return result;
  // A content that has a name already, where the file system has no files without one, lets
  // nobody in while it changes hands.
  if (!beside_.empty()) {
    const FileResult result = resultOf([&] { return fchmod(content, 0); });
    if (cannotSetMode(result)) return std::nullopt;
    if (result) return result;
  }
  // The file as it is now, owner, group, mode and access list together: a change made while the
  // content was written stays.
  std::string list;
  struct stat now {};
  if (FileResult result = readAccessList(target_.get(), list)) return result;
  if (fstat(target_.get(), &now) < 0) return errno;
  // Owner first, since a new owner drops the set-user-ID and set-group-ID bits. Only root may
  // give a file to another owner; others may keep the group where they belong to it.
  if (fchown(content, now.st_uid, now.st_gid) < 0) (void)fchown(content, -1, now.st_gid);
  struct stat gathered {};
  if (fstat(content, &gathered) < 0) return errno;
  bool isOldOwner = gathered.st_uid == now.st_uid && gathered.st_gid == now.st_gid;
  // Else the content is for this user alone until it is the file, and takes no access list: the
  // entries of the old one are meant for the old owner and group. Nor can a content take them
  // whose file system has no lists, beside a file mounted from one that has, or that names a user
  // whom this process cannot name, in a user namespace.
  FileResult listed = writeAccessList(content, isOldOwner ? list : "");
  if ((listed == ENOTSUP || listed == EINVAL) && isOldOwner) {
    isOldOwner = false;
    listed = writeAccessList(content, "");
  }
  if (listed) return listed;
  const mode_t permissions = isOldOwner ? now.st_mode & 07777 : 0600;
  const FileResult moded = resultOf([&] { return fchmod(content, permissions); });
  if (cannotSetMode(moded)) return std::nullopt;
  if (moded) return moded;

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
      return std::nullopt;
    } else if (errno != EEXIST) {
      return errno;
    }
  }
  if (renameat(directory, beside_.c_str(), directory, end_.name.c_str()) < 0) {
    const int error = errno;
    forgetBesideName();
    // The directory forbids it (sticky, and the file is another's), or the file is mounted.
    if (error == EPERM || error == EACCES || error == EBUSY) return std::nullopt;
    return error;
  }
  beside_.clear();
  if (!isOldOwner) {
    const mode_t permissions = permissionsForAnotherOwner(now, gathered, !list.empty());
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

// The whole content, after what the C library still holds of the process's output, through the
// process's own descriptor: where that output stands, or at the end where it appends. A failure
// takes away again what it added beyond the file's end, unless somebody else wrote to the file
// meanwhile; a pipe or a terminal keeps it, and so do old bytes that it wrote over.
FileResult FileReplacement::Content::writeThroughOwnDescriptor() {
  const int descriptor = end_.own.get();
  (void)fflush(nullptr);  // another stream may share the descriptor's file, as 2>&1 makes it
  struct stat gathered {};
  struct stat now {};
  if (fstat(gathered_.get(), &gathered) < 0 || fstat(descriptor, &now) < 0) return errno;
  const bool regular = S_ISREG(now.st_mode);
  const bool appends = (fcntl(descriptor, F_GETFL) & O_APPEND) != 0;
  const off_t offset = regular ? lseek(descriptor, 0, SEEK_CUR) : -1;
  off_t written = 0;
  if (copyRange(gathered_.get(), descriptor, 0, gathered.st_size, kWhereItStands, &written)) {
    return regular ? resultOf([&] { return fdatasync(descriptor); }) : kFileOk;
  }
  const int error = errno;
  struct stat failed {};
  const off_t start = appends ? now.st_size : offset;
  if (regular && fstat(descriptor, &failed) == 0 &&
      failed.st_size == std::max(now.st_size, start + written)) {
    (void)ftruncate(descriptor, now.st_size);
    if (!appends) (void)lseek(descriptor, offset, SEEK_SET);
  }
  return error;
}

FileReplacement::FileReplacement(const std::string& path)
    : content_(std::make_unique<Content>(path)) {}

FileReplacement::~FileReplacement() = default;

std::ostream& FileReplacement::stream() { return content_->stream(); }

FileResult FileReplacement::commit() { return content_->commit(); }

}  // namespace orlax
