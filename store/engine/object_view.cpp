#include "store/engine/object_view.h"

#include <algorithm>

namespace orlax {

// The copy grows as pages are found, so a damaged length takes no more memory than the file has.
void dbObjectView::copyFromPages(dbPagePool& pool, offs_t position, uint32_t size) {
  copy_.reserve(std::min(size, 16 * kPageSize));
  for (;;) {
    uint32_t offset = position % kPageSize;
    size_t count = std::min<size_t>(size - copy_.size(), kPageSize - offset);
    const char* part = reinterpret_cast<const char*>(page_.data()) + offset;
    copy_.insert(copy_.end(), part, part + count);
    page_.reset();
    if (copy_.size() == size) break;
    position += count;
    page_ = pool.pinForReading(position);
  }
  bytes_ = {copy_.data(), size};
}

}  // namespace orlax
