/*
 * Stores sets of rules and reads them back, replaces a set under another spelling of its name, and
 * merges several sets without repeating a rule. Small helpers build rules from atoms that differ
 * just in their predicate. A separate test, which needs no store, covers the access code derived
 * from an atom's constants.
 */
#include "store/model/rule_set.h"

#include "tests/harness/open_store.h"

namespace orlax::test {
namespace {

using RuleSets = OpenStore;

// predicate(?x, ?y)
DBatom atom(oid_t predicate) {
  return {.key = {{}, {predicate}, {}}, .subjectSlot = 0, .objectSlot = 1};
}

DBrule rule(std::vector<DBatom> body, std::vector<DBatom> negated = {}) {
  // Every rule has the same head and starts with hash 0. Storing supplies the hash, so rules
  // differ only in what the caller passes as body and negated atoms.
  return {atom(1), 0, std::move(body), std::move(negated), {mystring("x"), mystring("y")}};
}

RuleSetRef store(std::string_view uri, std::vector<DBrule> rules) {
  DBrules set{{.uri = mystring(uri), .fileName = mystring("file"), .withNegation = true},
              std::move(rules)};
  return storeRuleSet(set);
}

TEST(Atoms, TheAccessCodeFollowsFromTheConstants) {
  const std::pair<std::string_view, uint32_t> cases[] = {{"???", 0}, {"spo", 1}, {"s??", 2},
                                                         {"s?o", 2}, {"sp?", 3}, {"?p?", 4},
                                                         {"?po", 5}, {"??o", 6}};
  for (auto [terms, code] : cases) {
    auto slot = [](char term) { return term == '?' ? 0 : DBatom::kConstant; };
    DBatom pattern{{}, {}, slot(terms[0]), slot(terms[1]), slot(terms[2])};
    EXPECT_EQ(pattern.slotAccess(), AccessCode(code)) << terms;
  }
}

TEST_F(RuleSets, ReadBackAsStoredAlsoWhenLargerThanAPage) {
  DBrules set{{.uri = mystring("r#"), .fileName = mystring("file"), .withNegation = true}, {}};
  // Each rule has two body atoms and a negated one. A hundred of them make the record larger than
  // a page, and reopening has them read from the file.
  for (oid_t i = 1; i <= 100; ++i) set.rules.push_back(rule({atom(i), atom(2)}, {atom(3)}));
  storeRuleSet(set);
  reopen();

  uint32_t count = 0;
  RuleSetHeader header = loadRuleSetHeader(findRuleSet("r#"), count);
  EXPECT_EQ(header.uri, "http://store.test/r#");
  EXPECT_EQ(header.fileName, "file");
  // storeRuleSet sets the time stamp, and the hashes compared below, in the set passed to it, so
  // set can serve as the expected value.
  EXPECT_EQ(header.timeStamp, set.timeStamp);
  EXPECT_TRUE(header.withNegation);
  EXPECT_EQ(count, 100);

  DBrules loaded = loadRuleSet(findRuleSet("r#"));
  ASSERT_EQ(loaded.rules.size(), 100);
  for (size_t i = 0; i < 100; ++i) {
    const DBrule &a = loaded.rules[i], &b = set.rules[i];
    EXPECT_TRUE(a.head == b.head && a.hash == b.hash && a.body == b.body &&
                a.negated == b.negated && a.variableNames == b.variableNames);
  }
}

TEST_F(RuleSets, StoringUnderANameInUseReplaces) {
  store("r#", {rule({atom(2)})});
  theStore().commit();
  // "r" finds the set stored as "r#" and replaces its rules, but the stored name stays as it was
  // first given.
  store("r", {rule({atom(3)}), rule({atom(4)})});
  ASSERT_EQ(listRuleSets(), std::vector{findRuleSet("r#")});
  DBrules set = loadRuleSet(findRuleSet("r"));
  EXPECT_EQ(set.uri, "http://store.test/r#");
  EXPECT_EQ(set.rules.size(), 2);
}

TEST_F(RuleSets, AreCollectedInOrderAndEachRuleOnce) {
  // The order of body atoms and the names of variables do not make a rule different, so this one
  // must be dropped in favour of the first.
  DBrule reordered = rule({atom(3), atom(2)});
  reordered.variableNames[0] = "other";
  RuleSetRef first = store("a", {rule({atom(2), atom(3)}), rule({atom(4)})});
  // The last rule has the hash of the first, but is another.
  RuleSetRef second = store("b", {reordered, rule({atom(2)}, {atom(3)})});

  // Six rules go in and three come out, in the order of their first appearance. The last survives
  // because equal hashes are not enough: atom 3 is negated there and positive in the first rule.
  std::vector<DBrule> rules = collectRules(std::vector{first, second, first});
  ASSERT_EQ(rules.size(), 3);
  EXPECT_EQ(rules[0].variableNames[0], "x");
  EXPECT_EQ(rules[1].body[0].key.predicate.oid, 4);
  EXPECT_EQ(rules[2].negated.size(), 1);
  EXPECT_EQ(rules[2].hash, rules[0].hash);
}

}  // namespace
}  // namespace orlax::test
