#pragma once

#include <algorithm>
#include <span>

namespace orlax {

// Calls visit(std::span<T>) for each longest run of neighbouring items that have the same key(T).
template <class T, class Key, class Visit>
void forEachRun(std::span<T> items, Key key, Visit visit) {
  while (!items.empty()) {
    auto end = std::find_if(items.begin(), items.end(),
                            [&](const T& item) { return key(item) != key(items.front()); });
    size_t length = end - items.begin();
    visit(items.first(length));
    items = items.subspan(length);
  }
}

}  // namespace orlax
