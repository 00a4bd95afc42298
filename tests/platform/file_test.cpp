/*
 * These tests cover the texts of results, a write that a size limit cuts short, and an open while
 * standard error is closed. The last two change the state of the whole process and restore it
 * before they read the file back.
 */
#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "tests/harness/scratch_directory.h"

namespace orlax::test {
namespace {

TEST(File, EveryResultHasAText) {
  EXPECT_EQ(getFileErrorText(kFileOk), "No error");
  EXPECT_EQ(getFileErrorText(kShortTransfer), "Transfer less bytes than specified");
  EXPECT_EQ(getFileErrorText(ENOSPC), "No space left on device");
  EXPECT_EQ(getFileErrorText(123456), "unknown error 123456");
}

// The system takes the bytes that fit without a word; only the attempt at the rest tells why.
TEST(File, ResumesAPartialWrite) {
  ScratchDirectory directory;
  File file;
  ASSERT_EQ(file.open(directory.path("file"), {}), kFileOk);
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  // Four of the eight bytes fit. The hard limit stays as it was, so that the soft one can be
  // raised again.
  const rlimit tight{4, usual.rlim_max};
  // By default this signal ends the process; when it is ignored, the write fails with EFBIG
  // instead.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tight);
  const FileResult result = file.write(0, "too long", 8);
  setrlimit(RLIMIT_FSIZE, &usual);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(result, EFBIG);
  EXPECT_EQ(directory.read("file"), "too ");
}

TEST(File, DoesNotTakeThePlaceOfAClosedStandardStream) {
  ScratchDirectory directory;
  std::string path = directory.write("file", "intact");
  int saved = dup(STDERR_FILENO);
  // The system hands out the lowest free descriptor, so a plain open could now get number 2, and
  // the write below would land in the file.
  close(STDERR_FILENO);
  File file;
  EXPECT_EQ(file.open(path, {}), kFileOk);
  EXPECT_LT(write(STDERR_FILENO, "Error", 5), 0);
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(directory.read("file"), "intact");
}

}  // namespace
}  // namespace orlax::test
