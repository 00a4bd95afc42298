/*
 * Creates rule sets from text and lists them, as a Lua table or as printed lines. Both listings
 * work on a copy made by readRuleSets, whose transaction ends before Lua is involved.
 */
#include <vector>

#include "formats/turtle/turtle_load.h"
#include "frontends/lua/functions.h"
#include "frontends/lua/listing.h"
#include "frontends/lua/lua_values.h"
#include "frontends/lua/printing.h"
#include "frontends/transaction.h"
#include "store/model/rule_set.h"
#include "store/support/date_time.h"

namespace orlax {
namespace {

struct RuleSetEntry {
  RuleSetHeader header;
  uint32_t ruleCount = 0;
};

std::vector<RuleSetEntry> readRuleSets() {
  ReadTransaction transaction;
  std::vector<RuleSetEntry> entries;
  for (RuleSetRef id : listRuleSets()) {
    // The reference holds only until the next emplace_back, which may move the entries. The header
    // is returned, while the rule count comes back through the second argument.
    RuleSetEntry& entry = entries.emplace_back();
    entry.header = loadRuleSetHeader(id, entry.ruleCount);
  }
  return entries;
}

}  // namespace

int rulesCreate(LuaCall& call) {
  // Both arguments are checked before the write transaction starts.
  const std::string_view uri = call.string(1);
  const std::string_view text = call.string(2);
  COutStream messages;
  WriteTransaction transaction;
  if (!createRuleSetFromText(text, messages, uri)) raiseLuaError("PARSE ERROR\n", messages.view());
  return 0;
}

int rulesList(LuaCall& call) {
  const std::vector<RuleSetEntry> entries = readRuleSets();
  call.pushTable(int(entries.size()));
  int position = 0;
  for (const auto& [header, ruleCount] : entries) {
    call.pushTable();
    call.setField("uri", header.uri);
    // A rule set without a source file has no "file" field, so Lua reads nil there.
    if (!header.fileName.empty()) call.setField("file", header.fileName);
    call.setField("nbrules", ruleCount);
    call.setField("withNegation", header.withNegation);
    // setTimeStamp writes to the table at the top, so it has to come before popIntoElement takes
    // the entry away.
    setTimeStamp(call, header.timeStamp);
    call.popIntoElement(++position);
  }
  return 1;
}

int rulesPrint(LuaCall& call) {
  // Raises the error for a missing `print` before the store is read and the text is built.
  requirePrint(call);
  COutStream out;
  out << "     Time Stamp      |Negation|rules| URI     (source)\n"
      << "---------------------+--------+-----+--------------------\n";
  for (const auto& [header, ruleCount] : readRuleSets()) {
    out << formatDateTime(header.timeStamp) << (header.withNegation ? " | true   |" : " | false  |")
        << rightAligned(ruleCount, 4) << " | " << uriAndSource(header.uri, header.fileName) << '\n';
  }
  printCollectedText(call, out.view());
  return 0;
}

}  // namespace orlax
