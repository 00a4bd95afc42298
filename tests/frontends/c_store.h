#pragma once

#include <gtest/gtest.h>

#include <string>

#include "orlax/orlaxdb.h"
#include "tests/harness/scratch_directory.h"

namespace orlax::test {

// A small store, opened through the C interface.
class CStore : public testing::Test {
 protected:
  void SetUp() override { ASSERT_STREQ(OrlaxDB_open(options.c_str()), nullptr); }
  void TearDown() override { tstore_close(); }

  ScratchDirectory directory;
  const std::string options =
      "file = '" + directory.path("store.db") +
      "', uri = 'http://test/', poolSize = 256, quantum = 2^20, initIndex = 8192";
};

struct QueryResult {
  explicit QueryResult(const char* query) : failure(OrlaxDB_sparql(query, &cells, &rows, &cols)) {}

  OrlaxDBcell* cells = nullptr;
  int rows = -1, cols = -1;
  const char* failure;
};

// What the code printed, followed by its error if it had one.
inline std::string exec(const std::string& code) {
  const char* printed = nullptr;
  const char* failure = OrlaxDB_exec(code.c_str(), &printed);
  return std::string(printed) + (failure ? failure : "");
}

}  // namespace orlax::test
