#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/harness/scratch_directory.h"

namespace orlax::test {
namespace {

std::set<std::string> namesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename());
  }
  return names;
}

// A second commit would link the content beside the file that it has become, and leave that name.
TEST(FileReplacement, CommitsOnce) {
  ScratchDirectory directory;
  FileReplacement replacement(directory.write("file", "old"));
  replacement.stream() << "new";
  EXPECT_EQ(replacement.commit(), kFileOk);
  EXPECT_EQ(replacement.commit(), EINVAL);
  EXPECT_EQ(directory.read("file"), "new");
  EXPECT_EQ(namesIn(directory.path("")), std::set<std::string>{"file"});
}

}  // namespace
}  // namespace orlax::test
