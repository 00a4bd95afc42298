// A block of zeroed memory, aligned to 4096 bytes, that costs nothing until it is touched.
#pragma once

#include <cstddef>
#include <memory>

namespace orlax {

class VirtualMemory {
 public:
  VirtualMemory() = default;

  // Throws std::bad_alloc.
  explicit VirtualMemory(size_t size);

  std::byte* data() const { return block_.get(); }

  // A hint for a block that fills up from its start and is then used at random.
  void preferHugePages();

  // Allows or forbids writing to a range that is aligned to 4096 bytes. On a machine whose pages
  // are larger than that, the memory stays writable.
  void setWritable(size_t offset, size_t length, bool writable);

 private:
  struct Unmap {
    size_t size;
    void operator()(std::byte* block) const;
  };

  std::unique_ptr<std::byte, Unmap> block_;
};

}  // namespace orlax
