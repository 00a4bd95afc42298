// The graph that a CONSTRUCT or DESCRIBE query gives, as a document.
//
// The caller holds the store lock. Blank nodes that differ get labels that differ, also when they
// come from two graphs. What a format cannot hold throws std::runtime_error.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "store/model/object.h"
#include "store/support/out_stream.h"

namespace orlax {

// A stored or native term, or one that the store does not hold. The texts are borrowed.
struct ResultTerm {
  enum class Kind { kStored, kIri, kBlank, kLiteral };

  static ResultTerm ofStored(const DBobject& object) { return {Kind::kStored, object, {}, {}, {}}; }
  static ResultTerm ofIri(std::string_view iri) { return {Kind::kIri, {}, iri, {}, {}}; }
  // One label is one node throughout the document, and never a stored one.
  static ResultTerm ofBlank(std::string_view label) { return {Kind::kBlank, {}, label, {}, {}}; }
  // An empty `datatype` IRI is xsd:string.
  static ResultTerm ofLiteral(std::string_view text, std::string_view datatype,
                              std::string_view language) {
    return {Kind::kLiteral, {}, text, datatype, language};
  }

  Kind kind;
  DBobject stored;
  std::string_view text, datatype, language;
};

// No term is empty, the subject is no literal, and the predicate is an IRI.
struct ResultTriple {
  ResultTerm subject, predicate, object;
};

// Is called once, and hands each triple in turn to its argument.
using ResultTripleVisitor = std::function<void(const ResultTriple&)>;
using ResultTriples = std::function<void(const ResultTripleVisitor&)>;

// The query's prefixes, each with its namespace.
using ResultPrefixes = std::map<std::string, std::string, std::less<>>;

// Each writes the whole document.
void writeResultsTurtle(COutStream& out, const ResultPrefixes& prefixes,
                        const ResultTriples& triples);
void writeResultsRdfXml(COutStream& out, const ResultPrefixes& prefixes,
                        const ResultTriples& triples);

}  // namespace orlax
