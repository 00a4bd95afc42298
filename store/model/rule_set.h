// Rule sets: one record each, found by a name in the sense of names.h.
//
// A loaded rule can be trusted: its hash is set, every slot is kConstant or below the number of
// its names, and the access codes of its body agree with the slots.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "store/model/rule.h"

namespace orlax {

struct RuleSetHeader {
  mystring uri;
  mystring fileName;
  int64_t timeStamp = 0;
  bool withNegation = false;
};

struct DBrules : RuleSetHeader {
  std::vector<DBrule> rules;
};
using RuleSetRef = dbRef<DBrules>;

RuleSetRef findRuleSet(std::string_view uri);

// Every rule set, in the order of the URIs.
std::vector<RuleSetRef> listRuleSets();

// Reads none of the rules.
RuleSetHeader loadRuleSetHeader(RuleSetRef id, uint32_t& ruleCount);

DBrules loadRuleSet(RuleSetRef id);

// Replaces the rule set that the URI names, if there is one. Sets the URI to the name under which
// the set is stored, the time stamp, the hashes and the access codes of the bodies.
RuleSetRef storeRuleSet(DBrules& ruleSet);

// The rules of the sets in their order, each once.
std::vector<DBrule> collectRules(std::span<const RuleSetRef> ruleSets);

}  // namespace orlax
