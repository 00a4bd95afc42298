// What a reader needs to turn a document into terms and triples of one graph: the target, the base
// URI, the blank nodes and, in CInsertContextNS, the prefixes.
//
// - A context serves one document, under the exclusive store lock. It never commits.
// - In retract mode nothing is created: a term that the store does not hold comes back as none,
//   and a triple with such a term is passed over.
// - Mistakes in the use of a base are thrown as std::runtime_error.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/model/blank_nodes.h"
#include "store/model/graph.h"
#include "store/model/terms.h"
#include "store/model/triple_batch.h"
#include "store/support/uri.h"

namespace orlax {

class CInsertContext {
 public:
  CInsertContext() = default;
  CInsertContext(const CInsertContext&) = delete;
  CInsertContext& operator=(const CInsertContext&) = delete;
  virtual ~CInsertContext() = default;

  // Targets the graph of this URI, emptied, or a new one. Returns its parsed URI, the document's
  // first base. The empty URI gives nothing, and changes nothing.
  std::optional<CParsedUri> openGraph(std::string_view uri, std::string_view source);

  // Targets a graph as it is; a label in the document names the graph's node with that label.
  // False when the URI names no graph.
  bool openExistingGraph(std::string_view uri);

  // Targets a graph as it is, for a document whose blank nodes are all new to it. The caller takes
  // graph() back afterwards, or calls storeGraph.
  void mergeInto(const DBgraph& graph);

  // The target, with all the triples applied so far.
  DBgraph& graph();

  // Creates or rewrites the target's record: the last step of a load.
  void storeGraph() { storeGraphRecord(graph()); }

  void setAddMode(bool add) { mode_ = add ? TermMode::kCreate : TermMode::kLookUp; }
  bool addMode() const { return mode_ == TermMode::kCreate; }

  virtual void setBase(std::optional<CParsedUri> base) { base_ = std::move(base); }

  // Throws "no base specified" when there is none.
  const CParsedUri& base() const;

  // Returns the namespace URI, resolved against the base. In add mode the store records it with
  // this prefix, unless the prefix is empty or the namespace has one.
  virtual std::string declarePrefix(std::string_view prefix, std::string_view uri);

  ResourceRef resourceByUri(std::string_view uri) { return resourceOf(uri, mode_); }
  ResourceRef resourceByUri(std::string_view namespaceUri, std::string_view localName);

  // The resource that a reference names, be it absolute, relative or a lone fragment.
  ResourceRef resolveResource(std::string_view reference);

  // The base, "#" and the id.
  ResourceRef resourceFromId(std::string_view id);

  // Blank nodes need a target graph. An anonymous node is never one that a label names.
  ResourceRef blankNode(std::string_view label);
  ResourceRef newBlankNode();

  // See makeLiteralTerm.
  DBobject literal(std::string_view text, ResourceRef datatype, std::string_view language = {}) {
    return makeLiteralTerm(text, datatype, language, mode_);
  }

  // Adds the triple to the target or retracts it. Throws as addOrRetractTriple does.
  void applyTriple(ResourceRef subject, ResourceRef predicate, const DBobject& object);

 private:
  void target(DBgraph graph);

  DBgraph graph_;
  TermMode mode_ = TermMode::kCreate;
  std::optional<CParsedUri> base_;
  std::optional<BlankNodeMaker> blankNodes_;  // these two are there once a graph is targeted
  std::optional<TripleBatch> additions_;
  // The document's labels and their nodes; kept only when merging.
  std::optional<std::map<std::string, ResourceRef, std::less<>>> ownLabels_;
  std::string joined_;  // scratch, so that a URI in two parts costs no allocation
};

// Starts with the usual prefixes when the thread's namespaces pragma asks for them.
class CInsertContextNS : public CInsertContext {
 public:
  CInsertContextNS();

  // Throws "xml:base error" for no URI and "xml:base error 'Relative URI'" for one without scheme.
  void setBase(std::optional<CParsedUri> base) override;

  std::string declarePrefix(std::string_view prefix, std::string_view uri) override;

  // Nothing for an unknown prefix, as opposed to the none of an unknown resource in retract mode.
  std::optional<ResourceRef> resolvePrefixedName(std::string_view prefix,
                                                 std::string_view localName);

 private:
  std::map<std::string, std::string, std::less<>> prefixes_;
};

}  // namespace orlax
