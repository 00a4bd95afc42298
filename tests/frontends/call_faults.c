// Preloaded into a test's child process: fails chosen calls of the C library, as a kernel or a file
// system without a feature would, runs a command at a chosen call, and tells what the calls that
// decide an export's way did.
//
// CALL_FAULTS holds "call=ERROR" words, such as "tmpfile=EOPNOTSUPP linkat=EPERM", and
// "call=ERROR/N" for a fault of the first N calls alone. The calls: open (an open for writing of a
// path by its name, not exclusive), tmpfile (an openat with O_TMPFILE), beside (an exclusive create
// through a directory's descriptor), walk (an openat with O_PATH and O_NOFOLLOW), directory (an
// openat with O_PATH and O_DIRECTORY), linkat, renameat, fchmod, fallocate, lseek, fgetxattr,
// fsetxattr and fremovexattr.
//
// CALL_HOOK holds a call's name and a shell command, such as "fgetxattr chmod 600 file": the
// command runs once, without this library and these variables, just before the first such call.
//
// CALL_RECORD names a file that gets a line for each of these events:
//   open CREATE|KEEP PATH     an open for writing of a path, with O_CREAT or without it
//   opened INODE MODE UID GID what such an open opened
//   named MODE UID GID        how a file that has a name shows, once a linkat or an exclusive
//                             create beside the target has named it, and after each fchmod,
//                             fchown and fsetxattr of it
//   renamed                   a renameat that took place
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

static const struct {
  const char* name;
  int value;
} kErrors[] = {
    {"EACCES", EACCES}, {"EDQUOT", EDQUOT}, {"EEXIST", EEXIST}, {"EINVAL", EINVAL},
    {"EIO", EIO},       {"EISDIR", EISDIR}, {"EMFILE", EMFILE}, {"ENOENT", ENOENT},
    {"ENOSPC", ENOSPC}, {"ENOSYS", ENOSYS}, {"EPERM", EPERM},   {"EOPNOTSUPP", EOPNOTSUPP},
    {"EROFS", EROFS},
};

// The variables that load this library and tell it what to do, which a hook's command goes without.
static const char* const kVariables[] = {"LD_PRELOAD", "CALL_FAULTS", "CALL_HOOK", "CALL_RECORD"};
enum { kVariableCount = sizeof kVariables / sizeof kVariables[0] };

static void runHook(const char* call) {
  static int done;
  const char* hook = getenv("CALL_HOOK");
  const size_t length = strlen(call);
  if (done || !hook || strncmp(hook, call, length) != 0 || hook[length] != ' ') return;
  done = 1;
  const int saved = errno;
  char* const command = strdup(hook + length + 1);
  char* values[kVariableCount];
  for (int i = 0; i < kVariableCount; ++i) {
    const char* value = getenv(kVariables[i]);
    values[i] = value ? strdup(value) : NULL;
    unsetenv(kVariables[i]);
  }
  const int status = system(command);
  for (int i = 0; i < kVariableCount; ++i) {
    if (values[i]) setenv(kVariables[i], values[i], 1);
    free(values[i]);
  }
  if (status != 0) {
    fprintf(stderr, "call_faults: the hook '%s' failed\n", command);
    abort();
  }
  free(command);
  errno = saved;
}

// Runs the hook of `call`, then gives the error that CALL_FAULTS gives this call of it, or 0;
// `calls` counts them.
static int faultOf(const char* call, int* calls) {
  runHook(call);
  const char* faults = getenv("CALL_FAULTS");
  const size_t length = strlen(call);
  for (const char* word = faults; word && (word = strstr(word, call)); word += length) {
    if ((word != faults && word[-1] != ' ') || word[length] != '=') continue;
    const char* error = word + length + 1;
    for (size_t i = 0; i < sizeof kErrors / sizeof kErrors[0]; ++i) {
      const size_t size = strlen(kErrors[i].name);
      const char* end = error + size;
      if (strncmp(error, kErrors[i].name, size) != 0 || (*end && *end != ' ' && *end != '/')) {
        continue;
      }
      const int most = *end == '/' ? atoi(end + 1) : -1;
      return most < 0 || ++*calls <= most ? kErrors[i].value : 0;
    }
    fprintf(stderr, "call_faults: unknown error in '%s'\n", word);
    abort();
  }
  return 0;
}

static void record(const char* format, ...) {
  const char* path = getenv("CALL_RECORD");
  if (!path) return;
  const int saved = errno;
  FILE* file = fopen(path, "a");
  if (file) {
    va_list arguments;
    va_start(arguments, format);
    vfprintf(file, format, arguments);
    va_end(arguments);
    fclose(file);
  }
  errno = saved;
}

static void recordNamed(const struct stat* status) {
  if (status->st_nlink == 0) return;
  record("named %o %u %u\n", (unsigned)(status->st_mode & 07777), (unsigned)status->st_uid,
         (unsigned)status->st_gid);
}

static void* next(const char* name) {
  void* function = dlsym(RTLD_NEXT, name);
  if (!function) abort();
  return function;
}

int openat(int directory, const char* path, int flags, ...) {
  static int (*real)(int, const char*, int, ...);
  if (!real) real = next("openat");
  mode_t mode = 0;
  if (flags & (O_CREAT | __O_TMPFILE)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, mode_t);
    va_end(arguments);
  }
  const int exclusive = (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
  // A file made beside the target, through the descriptor of its directory; the target itself is
  // opened by its path.
  const int beside = directory != AT_FDCWD && exclusive;
  const int target = directory == AT_FDCWD && (flags & O_ACCMODE) != O_RDONLY;
  static int tmpfiles, besides, walks, directories, opens;
  int error = 0;
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    error = faultOf("tmpfile", &tmpfiles);
  } else if (beside) {
    error = faultOf("beside", &besides);
  } else if ((flags & (O_PATH | O_NOFOLLOW)) == (O_PATH | O_NOFOLLOW)) {
    error = faultOf("walk", &walks);
  } else if ((flags & (O_PATH | O_DIRECTORY)) == (O_PATH | O_DIRECTORY)) {
    error = faultOf("directory", &directories);
  } else if (target) {
    if (!exclusive) error = faultOf("open", &opens);
    record("open %s %s\n", flags & O_CREAT ? "CREATE" : "KEEP", path);
  }
  if (error) return errno = error, -1;
  const int descriptor = real(directory, path, flags, mode);
  struct stat status;
  if (descriptor >= 0 && (beside || target) && fstat(descriptor, &status) == 0) {
    if (beside) recordNamed(&status);
    if (target) {
      record("opened %lu %o %u %u\n", (unsigned long)status.st_ino,
             (unsigned)(status.st_mode & 07777), (unsigned)status.st_uid, (unsigned)status.st_gid);
    }
  }
  return descriptor;
}

int linkat(int from, const char* path, int directory, const char* name, int flags) {
  static int (*real)(int, const char*, int, const char*, int);
  if (!real) real = next("linkat");
  static int calls;
  const int error = faultOf("linkat", &calls);
  if (error) return errno = error, -1;
  const int result = real(from, path, directory, name, flags);
  struct stat status;
  if (result == 0 && fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
    recordNamed(&status);
  }
  return result;
}

int fchmod(int descriptor, mode_t mode) {
  static int (*real)(int, mode_t);
  if (!real) real = next("fchmod");
  static int calls;
  const int error = faultOf("fchmod", &calls);
  if (error) return errno = error, -1;
  const int result = real(descriptor, mode);
  struct stat status;
  if (result == 0 && fstat(descriptor, &status) == 0) recordNamed(&status);
  return result;
}

ssize_t fgetxattr(int descriptor, const char* name, void* value, size_t size) {
  static ssize_t (*real)(int, const char*, void*, size_t);
  if (!real) real = next("fgetxattr");
  static int calls;
  const int error = faultOf("fgetxattr", &calls);
  if (error) return errno = error, -1;
  return real(descriptor, name, value, size);
}

int fremovexattr(int descriptor, const char* name) {
  static int (*real)(int, const char*);
  if (!real) real = next("fremovexattr");
  static int calls;
  const int error = faultOf("fremovexattr", &calls);
  if (error) return errno = error, -1;
  return real(descriptor, name);
}

int fsetxattr(int descriptor, const char* name, const void* value, size_t size, int flags) {
  static int (*real)(int, const char*, const void*, size_t, int);
  if (!real) real = next("fsetxattr");
  static int calls;
  const int error = faultOf("fsetxattr", &calls);
  if (error) return errno = error, -1;
  const int result = real(descriptor, name, value, size, flags);
  struct stat status;
  if (result == 0 && fstat(descriptor, &status) == 0) recordNamed(&status);
  return result;
}

int fchown(int descriptor, uid_t owner, gid_t group) {
  static int (*real)(int, uid_t, gid_t);
  if (!real) real = next("fchown");
  const int result = real(descriptor, owner, group);
  struct stat status;
  if (result == 0 && fstat(descriptor, &status) == 0) recordNamed(&status);
  return result;
}

int renameat(int from, const char* path, int to, const char* name) {
  static int (*real)(int, const char*, int, const char*);
  if (!real) real = next("renameat");
  static int calls;
  const int error = faultOf("renameat", &calls);
  if (error) return errno = error, -1;
  const int result = real(from, path, to, name);
  if (result == 0) record("renamed\n");
  return result;
}

off_t lseek(int descriptor, off_t offset, int whence) {
  static off_t (*real)(int, off_t, int);
  if (!real) real = next("lseek");
  static int calls;
  const int error = faultOf("lseek", &calls);
  if (error) return errno = error, -1;
  return real(descriptor, offset, whence);
}

int fallocate(int descriptor, int mode, off_t offset, off_t length) {
  static int (*real)(int, int, off_t, off_t);
  if (!real) real = next("fallocate");
  static int calls;
  const int error = faultOf("fallocate", &calls);
  if (error) return errno = error, -1;
  return real(descriptor, mode, offset, length);
}
