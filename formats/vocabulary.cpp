/*
 * Gives a store the well-known resources and then the default rules, in two transactions, the
 * second of which createRuleSetFromText ends by itself.
 */
#include "formats/vocabulary.h"

#include <string>
#include <string_view>

#include "formats/turtle/turtle_load.h"
#include "store/model/rule_set.h"
#include "store/model/store.h"
#include "store/model/terms.h"

namespace orlax {
namespace {

// The pieces join without line breaks, so each statement needs its own final dot.
constexpr std::string_view kDefaultRules =
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> ."
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> ."
    "{?a rdfs:domain ?x. ?u ?a ?y } => {?u rdf:type ?x}."
    "{?a rdfs:range ?x. ?u ?a ?v } => {?v rdf:type ?x}."
    "rdfs:subPropertyOf(?p2,?p0) :- rdfs:subPropertyOf(?p2,?p1) , rdfs:subPropertyOf(?p1,?p0) ."
    "rdfs:subClassOf(?p2,?p0) :- rdfs:subClassOf(?p2,?p1), rdfs:subClassOf(?p1,?p0) .";

}  // namespace

void installStandardVocabulary() {
  installWellKnownResources();
  // Before the rules: should their load fail, its rollback must not take these ids with it.
  theStore().commit();
  installDefaultRules();
}

void installDefaultRules() {
  const std::string uri = theStore().root.baseUri + "rdfs/";
  // A set under this URI is kept whatever it holds, so changed default rules do not reach a store
  // that has one.
  if (findRuleSet(uri)) return;
  COutStream discarded;
  createRuleSetFromText(kDefaultRules, discarded, uri);
}

}  // namespace orlax
