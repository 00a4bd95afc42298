#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "store/model/store.h"
#include "store/model/terms.h"
#include "tests/harness/scratch_directory.h"

namespace orlax::test {

// A fixture that opens a new, small store with the well-known resources committed. It takes no
// store lock.
class OpenStore : public testing::Test {
 protected:
  static constexpr std::string_view kBaseUri = "http://store.test/";

  OpenStore() {
    params.settings = {.poolSize = 1024, .quantum = 1 << 20, .initIndex = 8192};
    params.fileName = scratch.path("test.db");
    params.defaultUri = kBaseUri;
  }

  void SetUp() override { open(); }

  void TearDown() override {
    if (!theStore().isOpen()) return;
    theStore().rollback();
    theStore().close();
  }

  void open() {
    ASSERT_TRUE(openStore(params));
    installWellKnownResources();
    theStore().commit();
  }

  // Closing commits.
  void reopen() {
    theStore().close();
    open();
  }

  ScratchDirectory scratch;
  COpenParams params;
};

}  // namespace orlax::test
