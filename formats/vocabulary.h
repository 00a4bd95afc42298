// What every store holds once it is open for use. The caller holds the exclusive lock.
#pragma once

namespace orlax {

// Finds or records the usual namespaces, the well-known resources and the default rules, and
// commits what was new.
void installStandardVocabulary();

// The RDFS rules, as the rule set "rdfs/" under the store's base URI, unless that set exists.
void installDefaultRules();

}  // namespace orlax
