// Rule sets as text that reads back as the same rules.
#pragma once

#include <span>
#include <string_view>

#include "store/model/rule.h"
#include "store/support/out_stream.h"

namespace orlax {

enum class RuleForm { kBraced, kDatalog };

// The format's name in the message about a text that it cannot hold.
inline constexpr std::string_view kRuleText = "Rule text";

// The prefixes, then the rules. A rule with a variable predicate is braced in either form.
void writeRuleSet(COutStream& out, std::span<const DBrule> rules, RuleForm form);

}  // namespace orlax
