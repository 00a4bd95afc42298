// A stored record seen as one run of bytes: in place if it lies within a page, else as a copy.
// The rules of a dbPin hold for it too.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "store/engine/page_pool.h"

namespace orlax {

class dbObjectView {
 public:
  dbObjectView() = default;

  // `page` is the pinned page that holds `position`.
  dbObjectView(dbPagePool& pool, dbReadPin page, offs_t position, uint32_t size)
      : page_(std::move(page)) {
    uint32_t offset = position % kPageSize;
    if (size <= kPageSize - offset) [[likely]] {
      bytes_ = {reinterpret_cast<const char*>(page_.data()) + offset, size};
    } else {
      copyFromPages(pool, position, size);
    }
  }

  // The whole record, its dbRecordHeader included. Moving the view does not move the bytes.
  std::string_view bytes() const { return bytes_; }

  const dbRecordHeader& header() const {
    return *reinterpret_cast<const dbRecordHeader*>(bytes_.data());
  }

 private:
  void copyFromPages(dbPagePool& pool, offs_t position, uint32_t size);

  dbReadPin page_;
  std::vector<char> copy_;
  std::string_view bytes_;
};

}  // namespace orlax
