#pragma once

#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "store/engine/database.h"

namespace orlax::test {

// A store with the smallest pool and index, which grows in the smallest steps and keeps its error
// reports, each as "class: message" or "class: message (detail)".
class TestStore : public dbDatabase {
 public:
  TestStore() { settings = {.poolSize = 1, .quantum = 1, .initIndex = 1}; }

  void handleError(int errClass, const char* message, const char* detail) override {
    rollback();
    reports_ += std::to_string(errClass) + ": " + message;
    if (detail) reports_ += std::string(" (") + detail + ")";
  }

  std::string takeReports() { return std::exchange(reports_, {}); }

  oid_t add(std::string_view text) { return allocateObject(recordOf(text)); }
  void change(oid_t id, std::string_view text) { rewriteObject(id, recordOf(text)); }
  std::string text(oid_t id) {
    return std::string(getObject(id).bytes().substr(sizeof(dbRecordHeader)));
  }

  // A record that takes exactly `size` bytes.
  oid_t addSized(size_t size) { return add(std::string(size - sizeof(dbRecordHeader), 'x')); }

  offs_t positionOf(oid_t id) { return getPos(id).position(); }

 private:
  static std::string recordOf(std::string_view text) {
    dbRecordHeader header{1, static_cast<uint32_t>(sizeof header + text.size())};
    return std::string(recordBytes(header)).append(text);
  }

  std::string reports_;
};

// What `action` throws, as "class: message"; empty if it does not.
template <class Action>
std::string thrownBy(Action action) {
  try {
    action();
    return "";
  } catch (const dbException& error) {
    return std::to_string(error.errClass) + ": " + error.what();
  }
}

inline constexpr std::string_view kDamaged = "3: Database file is corrupted";

}  // namespace orlax::test
