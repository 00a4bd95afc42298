// A disk in memory that fails and loses power on demand, to be put under the real engine.
#pragma once

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "store/engine/file.h"

namespace orlax::test {

// Only a sector of 512 bytes is written atomically. A write that fails has happened in part. A
// flush that fails has saved some sectors, and no later flush saves the others, as on Linux.
class MemoryDisk {
 public:
  enum class Call { kRead, kWrite, kFlush };
  using Page = std::array<std::byte, kPageSize>;
  using Image = std::map<uint32_t, std::shared_ptr<const Page>>;

  MemoryDisk() = default;
  explicit MemoryDisk(const Image& image) : cached(image), durable_(image) {}

  // Asked before each call.
  std::function<bool(Call, offs_t position, uint32_t length)> fails = [](auto...) { return false; };

  // What reads see. Pages below the last one that are missing read as zeroes.
  Image cached;

  std::mt19937 random;

  // The disk must outlive its file.
  std::unique_ptr<dbFile> file() { return std::make_unique<MemoryFile>(*this); }

  Image afterPowerLoss() {
    Image image = durable_;
    uint32_t survivors = random() % 5;  // in quarters: from none to all
    for (const auto& [number, page] : unflushed_) {
      if (random() % 4 < survivors) store(image, number, page, random() % 8 == 0);
    }
    return image;
  }

  // Changes four bytes behind the engine's back.
  void poke(offs_t position, uint32_t value) {
    auto page = std::make_shared<Page>(pageOf(cached, position / kPageSize));
    std::memcpy(page->data() + position % kPageSize, &value, sizeof value);
    cached[position / kPageSize] = page;
  }

 private:
  class MemoryFile : public dbFile {
   public:
    explicit MemoryFile(MemoryDisk& disk) : disk_(disk) {}

    FileResult write(offs_t position, const void* bytes, uint32_t length) override {
      bool failed = disk_.fails(Call::kWrite, position, length);
      uint32_t pages = failed ? disk_.random() % (length / kPageSize + 1) : length / kPageSize;
      for (uint32_t i = 0; i < pages; ++i) {
        uint32_t number = position / kPageSize + i;
        auto page = std::make_shared<Page>(static_cast<const Page*>(bytes)[i]);
        disk_.store(disk_.cached, number, page, failed && i + 1 == pages);
        disk_.unflushed_.emplace_back(number, disk_.cached[number]);
      }
      return failed ? ENOSPC : kFileOk;
    }

    FileResult read(offs_t position, void* buffer, uint32_t length) override {
      if (disk_.fails(Call::kRead, position, length)) {
        std::memset(buffer, 0xEE, length / 2);
        return EIO;
      }
      uint32_t number = position / kPageSize;
      if (disk_.cached.lower_bound(number) == disk_.cached.end()) return kShortTransfer;
      std::memcpy(buffer, pageOf(disk_.cached, number).data(), length);
      return kFileOk;
    }

    FileResult flush() override {
      bool failed = disk_.fails(Call::kFlush, 0, 0);
      if (failed) {
        disk_.durable_ = disk_.afterPowerLoss();
        if (disk_.random() % 2) disk_.cached = disk_.durable_;
      } else {
        for (const auto& [number, page] : disk_.unflushed_) disk_.durable_[number] = page;
      }
      disk_.unflushed_.clear();
      return failed ? EIO : kFileOk;
    }

   private:
    MemoryDisk& disk_;
  };

  static const Page& pageOf(const Image& image, uint32_t number) {
    static constexpr Page kZeroes{};
    auto found = image.find(number);
    return found == image.end() ? kZeroes : *found->second;
  }

  void store(Image& image, uint32_t number, std::shared_ptr<const Page> page, bool torn) {
    if (torn) {
      auto mixed = std::make_shared<Page>(pageOf(image, number));
      for (size_t at = 0; at < kPageSize; at += 512) {
        if (random() % 2) std::memcpy(mixed->data() + at, page->data() + at, 512);
      }
      page = mixed;
    }
    image[number] = page;
  }

  Image durable_;
  std::vector<std::pair<uint32_t, std::shared_ptr<const Page>>> unflushed_;
};

}  // namespace orlax::test
