#include "store/model/relocation.h"

#include <string>
#include <vector>

#include "store/model/names.h"
#include "store/model/term_text.h"
#include "store/model/terms.h"
#include "store/model/triples.h"

namespace orlax {
namespace {

// Without its "/", the prefix "http://ex.org" would also move "http://ex.org.uk/".
std::string normalizePrefix(std::string_view prefix) {
  std::string uri = resolveName(prefix);
  CParsedUri parts = uriParseRaw(uri);
  if (parts.authority && !parts.path && !parts.query && !parts.fragment) uri += '/';
  return uri;
}

class RelocateContext {
 public:
  RelocateContext(std::string_view oldPrefix, std::string_view newPrefix)
      : oldPrefix_(normalizePrefix(oldPrefix)), newPrefix_(normalizePrefix(newPrefix)) {}

  // The triples that have a term to move: first those whose subject is one, then those whose
  // predicate is, then the rest.
  std::vector<DBtripleKey> collectHits(const DBgraph& graph) const {
    std::vector<DBtripleKey> hits, byPredicate, byObject;
    forEachTriple(graph, [&](const DBtripleKey& triple) {
      if (hasOldPrefix(triple.subject)) {
        hits.push_back(triple);
      } else if (hasOldPrefix(triple.predicate)) {
        byPredicate.push_back(triple);
      } else if (triple.object.isResource() && hasOldPrefix(triple.object.resource())) {
        byObject.push_back(triple);
      }
    });
    hits.insert(hits.end(), byPredicate.begin(), byPredicate.end());
    hits.insert(hits.end(), byObject.begin(), byObject.end());
    return hits;
  }

  DBtripleKey relocated(DBtripleKey triple) const {
    triple.subject = relocated(triple.subject);
    triple.predicate = relocated(triple.predicate);
    if (triple.object.isResource()) {
      triple.object = DBobject::ofResource(relocated(triple.object.resource()));
    }
    return triple;
  }

 private:
  // The prefix begins with a scheme, so no blank node has it.
  bool hasOldPrefix(ResourceRef resource) const {
    return ResourceView(resource).text().starts_with(oldPrefix_);
  }

  ResourceRef relocated(ResourceRef resource) const {
    if (!hasOldPrefix(resource)) return resource;
    return ensureResource(newPrefix_, loadResourceText(resource).view().substr(oldPrefix_.size()));
  }

  std::string oldPrefix_, newPrefix_;
};

}  // namespace

size_t relocateGraph(GraphRef id, std::string_view oldPrefix, std::string_view newPrefix) {
  DBgraph graph = loadGraphRecord(id);
  int32_t countBefore = graph.tripleCount;
  RelocateContext context(oldPrefix, newPrefix);
  std::vector<DBtripleKey> hits = context.collectHits(graph);
  // All go before any comes back: a triple may move to where another one still is.
  for (const DBtripleKey& hit : hits) addOrRetractTriple(graph, /*add=*/false, hit);
  for (const DBtripleKey& hit : hits) {
    addOrRetractTriple(graph, /*add=*/true, context.relocated(hit));
  }
  if (graph.tripleCount != countBefore) updateGraphRecord(graph);
  return hits.size();
}

}  // namespace orlax
