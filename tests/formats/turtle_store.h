#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "formats/turtle/turtle_load.h"
#include "store/model/graph.h"
#include "store/model/rule_set.h"
#include "store/support/text.h"
#include "tests/harness/open_store.h"

namespace orlax::test {

// An open store with one graph and one rule set to load texts into.
class TurtleStore : public OpenStore {
 protected:
  static constexpr std::string_view kGraph = "http://doc.test/dir/g";
  static constexpr std::string_view kRules = "http://doc.test/dir/rules";

  // These two give the messages, of which there are none exactly when the load succeeds.
  static std::string load(std::string_view text) {
    COutStream messages;
    const bool loaded = createGraphFromTurtle(text, "", kGraph, messages);
    EXPECT_EQ(loaded, messages.empty());
    return messages.text();
  }
  static std::string loadRules(std::string_view text) {
    COutStream messages;
    const bool loaded = createRuleSetFromText(text, messages, kRules);
    EXPECT_EQ(loaded, messages.empty());
    return messages.text();
  }

  static DBgraph graph() { return loadGraphRecord(findGraph(kGraph)); }
  static DBrules ruleSet() { return loadRuleSet(findRuleSet(kRules)); }
};

}  // namespace orlax::test
