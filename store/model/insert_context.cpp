/*
 * Directs the statements of a document at one target graph, turning references, prefixed names and
 * labels into resources and then adding or retracting triples. A graph must be targeted before
 * anything is added, and a base set before relative references are resolved. The blank node maker
 * works on graph_ itself, so the counts it changes are those of the graph that graph() hands out.
 * CInsertContextNS puts a table of prefixes in front of this.
 */
#include "store/model/insert_context.h"

#include <stdexcept>
#include <utility>

#include "store/model/namespace_uris.h"
#include "store/support/thread_context.h"

namespace orlax {
namespace {

NamespacesMode namespacesMode() { return dbThreadContext::current().pragmas.namespaces; }

}  // namespace

std::optional<CParsedUri> CInsertContext::openGraph(std::string_view uri, std::string_view source) {
  if (uri.empty()) return std::nullopt;
  GraphRef existing = findGraph(uri);
  DBgraph graph = existing ? loadGraphRecord(existing) : prepareGraph(uri);
  // Clearing comes before target() because the maker takes its first number from blankCount. A
  // graph that had 8 blank nodes thus starts again at "genid1", not "genid9".
  if (existing) clearGraph(graph);
  graph.source = source;
  target(std::move(graph));
  return uriParse(graph_.uri);
}

bool CInsertContext::openExistingGraph(std::string_view uri) {
  GraphRef existing = findGraph(uri);
  if (existing) target(loadGraphRecord(existing));
  return bool(existing);
}

void CInsertContext::mergeInto(const DBgraph& graph) {
  target(graph);
  // This must follow target(), which resets the map. While the map exists, a label in the input
  // stands for a node made here, not for one that the graph already had.
  ownLabels_.emplace();
}

void CInsertContext::target(DBgraph graph) {
  graph_ = std::move(graph);
  blankNodes_.emplace(graph_);
  additions_.emplace(graph_);
  ownLabels_.reset();
}

DBgraph& CInsertContext::graph() {
  // Additions still waiting in the batch are written first, so that the graph handed out includes
  // them.
  if (additions_) additions_->flush();
  return graph_;
}

const CParsedUri& CInsertContext::base() const {
  if (!base_) throw std::runtime_error("no base specified");
  return *base_;
}

std::string CInsertContext::declarePrefix(std::string_view prefix, std::string_view uri) {
  std::string namespaceUri = resolveDocumentReference(uri, base());
  if (addMode() && !prefix.empty()) {
    NamespaceRef id = ensureNamespace(namespaceUri, prefix);
    // A namespace that already has a prefix in the store keeps it; the declared one fills a gap
    // only.
    if (loadNamespace(id).prefix.empty()) setNamespacePrefix(id, prefix);
  }
  return namespaceUri;
}

ResourceRef CInsertContext::resourceByUri(std::string_view namespaceUri,
                                          std::string_view localName) {
  // joined_ is a shared buffer that the next call overwrites, so neither argument may point into
  // it.
  return resourceByUri(joined_.assign(namespaceUri).append(localName));
}

ResourceRef CInsertContext::resolveResource(std::string_view reference) {
  if (!isRelativeUri(reference)) return resourceByUri(reference);
  return resourceByUri(resolveDocumentReference(reference, base()));
}

ResourceRef CInsertContext::resourceFromId(std::string_view id) {
  return resourceByUri(joined_.assign(base().text).append("#").append(id));
}

ResourceRef CInsertContext::blankNode(std::string_view label) {
  // Retracting makes no nodes: an unknown label gives an empty reference.
  if (!addMode()) return findBlankNode(label, graph_);
  if (!ownLabels_) return blankNodes_.value().labelled(label);
  auto known = ownLabels_->find(label);
  if (known == ownLabels_->end()) {
    // The maker may have to replace a taken label, so the map keeps the answer. If "a" is taken
    // and becomes "genid9", the next "a" still finds that node.
    known = ownLabels_->emplace(label, blankNodes_.value().make(label)).first;
  }
  return known->second;
}

ResourceRef CInsertContext::newBlankNode() {
  return addMode() ? blankNodes_.value().make() : ResourceRef();
}

void CInsertContext::applyTriple(ResourceRef subject, ResourceRef predicate,
                                 const DBobject& object) {
  if (addMode()) {
    additions_.value().add({subject, predicate, object});
  } else {
    // Calling graph() flushes the batch, so a retraction also meets triples added just before it.
    addOrRetractTriple(graph(), /*add=*/false, {subject, predicate, object});
  }
}

CInsertContextNS::CInsertContextNS() {
  if (namespacesMode() == NamespacesMode::kDeclaredOnly) return;
  for (const UsualPrefix& usual : kUsualPrefixes) prefixes_.emplace(usual.prefix, usual.uri);
}

void CInsertContextNS::setBase(std::optional<CParsedUri> base) {
  if (!base) throw std::runtime_error("xml:base error");
  if (!base->scheme) throw std::runtime_error("xml:base error 'Relative URI'");
  uriBuild(*base);
  CInsertContext::setBase(std::move(base));
}

std::string CInsertContextNS::declarePrefix(std::string_view prefix, std::string_view uri) {
  // The right side runs first, so a missing base throws before an entry is made. A declaration
  // replaces a usual prefix of the same name.
  return prefixes_[std::string(prefix)] = CInsertContext::declarePrefix(prefix, uri);
}

std::optional<ResourceRef> CInsertContextNS::resolvePrefixedName(std::string_view prefix,
                                                                 std::string_view localName) {
  auto known = prefixes_.find(prefix);
  if (known == prefixes_.end()) {
    if (namespacesMode() != NamespacesMode::kUsualAndStored) return std::nullopt;
    NamespaceRef stored = findNamespaceByPrefix(prefix);
    if (!stored) return std::nullopt;
    // A prefix found in the store joins the table, so later names with it need no further lookup
    // there.
    known = prefixes_.emplace(prefix, loadNamespace(stored).uri.view()).first;
  }
  return resourceByUri(known->second, localName);
}

}  // namespace orlax
