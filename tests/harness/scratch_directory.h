#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orlax::test {

// A new directory that is removed, with all it holds, at the end of the test.
class ScratchDirectory {
 public:
  ScratchDirectory() : root_(std::filesystem::temp_directory_path() / "orlax-test-XXXXXX") {
    if (!mkdtemp(root_.data())) throw std::runtime_error("cannot create " + root_);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory() { std::filesystem::remove_all(root_); }

  std::string path(std::string_view name) const { return root_ + "/" + std::string(name); }

  // Returns the file's path.
  std::string write(std::string_view name, std::string_view content) const {
    std::ofstream(path(name), std::ios::binary) << content;
    return path(name);
  }

  std::string read(std::string_view name) const {
    std::ifstream file(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

 private:
  std::string root_;
};

}  // namespace orlax::test
