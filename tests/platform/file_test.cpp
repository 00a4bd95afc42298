#include "platform/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/harness/scratch_directory.h"

namespace orlax::test {
namespace {

TEST(File, EveryResultHasAText) {
  EXPECT_EQ(getFileErrorText(kFileOk), "No error");
  EXPECT_EQ(getFileErrorText(kShortTransfer), "Transfer less bytes than specified");
  EXPECT_EQ(getFileErrorText(ENOSPC), "No space left on device");
  EXPECT_EQ(getFileErrorText(123456), "unknown error 123456");
}

TEST(File, DoesNotTakeThePlaceOfAClosedStandardStream) {
  ScratchDirectory directory;
  std::string path = directory.write("file", "intact");
  int saved = dup(STDERR_FILENO);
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
