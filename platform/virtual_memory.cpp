#include "platform/virtual_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace orlax {

VirtualMemory::VirtualMemory(size_t size) {
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  block_ = {static_cast<std::byte*>(block), Unmap{size}};
}

void VirtualMemory::Unmap::operator()(std::byte* block) const { munmap(block, size); }

void VirtualMemory::preferHugePages() { madvise(data(), block_.get_deleter().size, MADV_HUGEPAGE); }

void VirtualMemory::setWritable(size_t offset, size_t length, bool writable) {
  if (sysconf(_SC_PAGESIZE) > 4096) return;
  mprotect(data() + offset, length, writable ? PROT_READ | PROT_WRITE : PROT_READ);
}

}  // namespace orlax
