/*
 * Converts rule sets to records and back, and keeps them in an index by name. Writing derives the
 * access codes and hashes from the rules, while reading checks sizes, slots and access codes and
 * reports a damaged store when they do not fit. The decoders read the fields in exactly the order
 * in which the encoders append them, so the two sides must change together.
 */
#include "store/model/rule_set.h"

#include <algorithm>
#include <cstring>

#include "store/model/field_reader.h"
#include "store/model/indexes.h"
#include "store/model/names.h"
#include "store/model/record_buffer.h"
#include "store/support/date_time.h"

namespace orlax {
namespace {

// An empty list is only its count, with no bytes field after it; decodeAtoms returns early for 0
// to match.
void encodeAtoms(CRecordBuffer& record, const std::vector<DBatom>& atoms) {
  record.appendInt32(int32_t(atoms.size()));
  if (atoms.empty()) return;
  record.appendBytes({reinterpret_cast<const char*>(atoms.data()), atoms.size() * sizeof(DBatom)});
}

// The access codes are part of the bytes that computeHash reads, so they are set first. With the
// steps swapped, equal rules could be stored with different hashes, and addRuleUnique would keep
// both.
void encodeRule(CRecordBuffer& record, DBrule& rule) {
  for (DBatom& atom : rule.body) atom.access = atom.slotAccess();
  for (DBatom& atom : rule.negated) atom.access = atom.slotAccess();
  record.appendBytes(recordBytes(rule.head));
  record.appendInt32(int32_t(rule.computeHash()));
  encodeAtoms(record, rule.body);
  encodeAtoms(record, rule.negated);
  record.appendInt32(int32_t(rule.variableNames.size()));
  for (const mystring& name : rule.variableNames) record.appendBytes(name);
}

std::vector<DBatom> decodeAtoms(DBfieldReader& record, size_t count) {
  if (count == 0) return {};
  std::string_view bytes = record.readBytes();
  // Must precede the copy, which would otherwise write past the vector or leave atoms unfilled.
  // Three atoms, for example, need exactly 3 * 40 = 120 bytes.
  if (bytes.size() != count * sizeof(DBatom)) theStore().damaged();
  std::vector<DBatom> atoms(count);
  std::memcpy(atoms.data(), bytes.data(), bytes.size());
  return atoms;
}

// The query engine indexes its bindings by the slots, and takes a missing term for a free one.
bool isSound(const DBrule& rule) {
  auto isSoundTerm = [&](int32_t slot, bool hasConstant) {
    // The cast turns other negative slots into huge numbers, so one comparison covers both ends:
    // -2 becomes 4294967294 and fails. With two variable names, only slots 0 and 1 pass.
    return slot == DBatom::kConstant ? hasConstant : uint32_t(slot) < rule.variableNames.size();
  };
  auto hasSoundTerms = [&](const DBatom& atom) {
    return isSoundTerm(atom.subjectSlot, bool(atom.key.subject)) &&
           isSoundTerm(atom.predicateSlot, bool(atom.key.predicate)) &&
           isSoundTerm(atom.objectSlot, !atom.key.object.empty());
  };
  // Only for body and negated atoms; a head's access code is unset, so its terms alone are
  // checked.
  auto isSoundCall = [&](const DBatom& atom) {
    return hasSoundTerms(atom) && atom.access == atom.slotAccess();
  };
  return hasSoundTerms(rule.head) && std::all_of(rule.body.begin(), rule.body.end(), isSoundCall) &&
         std::all_of(rule.negated.begin(), rule.negated.end(), isSoundCall);
}

DBrule decodeRule(DBfieldReader& record) {
  DBrule rule;
  // The head is written without a count, so the 1 is supplied here. It also ensures that front()
  // has an element.
  rule.head = decodeAtoms(record, 1).front();
  // Taken from the record as it is, not computed again.
  rule.hash = uint32_t(record.readInt32());
  rule.body = decodeAtoms(record, record.readCount());
  rule.negated = decodeAtoms(record, record.readCount());
  for (int32_t names = record.readCount(); names > 0; --names) {
    rule.variableNames.emplace_back(record.readText());
  }
  // Has to wait until the names are read, since their number is the limit for the slots.
  if (!isSound(rule)) theStore().damaged();
  return rule;
}

RuleSetHeader decodeHeader(DBfieldReader& record) {
  return {.uri = mystring(record.readText()),
          .fileName = mystring(record.readText()),
          .timeStamp = record.readInt64(),
          .withNegation = record.readFlag()};
}

// The spelling under which the index has the set.
std::string storedName(RuleSetRef id) {
  DBfieldReader record(id.oid, theStore().tables.rules);
  return std::string(decodeHeader(record).uri.view());
}

// The rule set is not const because encodeRule fills in access codes and hashes, which the caller
// of storeRuleSet then sees.
void encodeRuleSet(CRecordBuffer& record, DBrules& ruleSet) {
  record.appendBytes(ruleSet.uri);
  record.appendBytes(ruleSet.fileName);
  record.appendInt64(ruleSet.timeStamp);
  record.appendFlag(ruleSet.withNegation);
  record.appendInt32(int32_t(ruleSet.rules.size()));
  for (DBrule& rule : ruleSet.rules) encodeRule(record, rule);
}

}  // namespace

RuleSetRef findRuleSet(std::string_view uri) {
  return {findByName(theStore().root.rulesIndex, uri)};
}

std::vector<RuleSetRef> listRuleSets() { return listIndex<DBrules>(theStore().root.rulesIndex); }

RuleSetHeader loadRuleSetHeader(RuleSetRef id, uint32_t& ruleCount) {
  DBfieldReader record(id.oid, theStore().tables.rules);
  RuleSetHeader header = decodeHeader(record);
  // The count directly follows the header fields, so reading can stop here, before the first rule.
  ruleCount = record.readCount();
  return header;
}

DBrules loadRuleSet(RuleSetRef id) {
  DBfieldReader record(id.oid, theStore().tables.rules);
  DBrules ruleSet{decodeHeader(record), {}};
  for (int32_t count = record.readCount(); count > 0; --count) {
    ruleSet.rules.push_back(decodeRule(record));
  }
  return ruleSet;
}

RuleSetRef storeRuleSet(DBrules& ruleSet) {
  RuleSetRef id = findRuleSet(ruleSet.uri);
  // The set may be found under another spelling: storing "g#" can find "g". The index entry is not
  // touched in that case, so the record must keep the spelling that the index has.
  ruleSet.uri = id ? storedName(id) : resolveName(ruleSet.uri);
  ruleSet.timeStamp = currentTime();
  CRecordBuffer record(theStore().tables.rules);
  // Encodes the final name and time stamp, so both must be set before this.
  encodeRuleSet(record, ruleSet);
  if (id) {
    // The id stays the same, so references to the set and its index entry remain valid.
    record.rewriteRecord(id.oid);
  } else {
    id = {record.storeRecord()};
    enterInIndex(theStore().root.rulesIndex, ruleSet.uri, id);
  }
  return id;
}

std::vector<DBrule> collectRules(std::span<const RuleSetRef> ruleSets) {
  std::vector<DBrule> rules;
  for (RuleSetRef id : ruleSets) {
    DBrules ruleSet = loadRuleSet(id);
    // The first of several equal rules stays. Each rule is compared with those collected so far,
    // so the work grows with the square of their number.
    for (const DBrule& rule : ruleSet.rules) addRuleUnique(rules, rule);
  }
  return rules;
}

}  // namespace orlax
