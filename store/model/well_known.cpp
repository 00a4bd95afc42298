/*
 * Fills `wellKnown` from a table that pairs each name with the member to receive its id.
 * Installing walks the usual prefixes, registers each namespace and then finds or creates its
 * names, so running it on an existing store finds the same records again.
 */
#include "store/model/namespace_uris.h"
#include "store/model/namespaces.h"
#include "store/model/terms.h"

namespace orlax {
namespace {

// The member pointer lets one loop set every id; a new well-known resource needs a member and a
// row.
struct WellKnownName {
  std::string_view namespaceUri, localName;
  ResourceRef WellKnownResources::*id;
};

// In the order in which a new store creates them.
constexpr WellKnownName kWellKnownNames[] = {
    {kRdfNamespace, "type", &WellKnownResources::rdfType},
    {kRdfNamespace, "Seq", &WellKnownResources::rdfSeq},
    {kRdfNamespace, "Bag", &WellKnownResources::rdfBag},
    {kRdfNamespace, "Alt", &WellKnownResources::rdfAlt},
    {kRdfNamespace, "XMLLiteral", &WellKnownResources::rdfXMLLiteral},
    {kRdfNamespace, "first", &WellKnownResources::rdfFirst},
    {kRdfNamespace, "rest", &WellKnownResources::rdfRest},
    {kRdfNamespace, "nil", &WellKnownResources::rdfNil},
    {kRdfNamespace, "Statement", &WellKnownResources::rdfStatement},
    {kRdfNamespace, "subject", &WellKnownResources::rdfSubject},
    {kRdfNamespace, "predicate", &WellKnownResources::rdfPredicate},
    {kRdfNamespace, "object", &WellKnownResources::rdfObject},
    {kRdfsNamespace, "label", &WellKnownResources::rdfsLabel},
    {kRdfsNamespace, "comment", &WellKnownResources::rdfsComment},
    {kXsdNamespace, "boolean", &WellKnownResources::xsdBoolean},
    {kXsdNamespace, "integer", &WellKnownResources::xsdInteger},
    {kXsdNamespace, "decimal", &WellKnownResources::xsdDecimal},
    {kXsdNamespace, "double", &WellKnownResources::xsdDouble},
    {kXsdNamespace, "dateTime", &WellKnownResources::xsdDateTime},
    {kXsdNamespace, "string", &WellKnownResources::xsdString},
};

}  // namespace

void installWellKnownResources() {
  for (const UsualPrefix& usual : kUsualPrefixes) {
    ensureNamespace(usual.uri, usual.prefix);
    for (const WellKnownName& name : kWellKnownNames) {
      // A row is reached only through its namespace, so one whose namespace is not among
      // kUsualPrefixes would leave its member unset. The order of the prefixes comes first, that
      // of the rows second.
      if (name.namespaceUri != usual.uri) continue;
      wellKnown.*name.id = ensureResource(name.namespaceUri, name.localName);
    }
  }
}

}  // namespace orlax
