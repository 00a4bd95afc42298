/*
 * Connects the RDF/XML grammar to the store: the parser's hooks pass terms and triples on to one
 * insert context. Loads from a file and from a buffer differ in how the bytes are fed; both go
 * through load(), which gives loadGraph() a step that opens the graph and one that parses. Opening
 * also sets the base, which must precede the first byte because references are resolved against
 * it. mergeInto() bypasses load() and leaves feeding and errors to the caller.
 */
#include "formats/rdfxml/rdfxml_load.h"

#include <fstream>

#include "formats/graph_load.h"

namespace orlax {
namespace {

// Read once, when a reader is constructed, so wellKnown must be filled by then.
RdfXmlVocabulary<ResourceRef> storeVocabulary() {
  return {.rdfSeq = wellKnown.rdfSeq,
          .rdfBag = wellKnown.rdfBag,
          .rdfAlt = wellKnown.rdfAlt,
          .xsdString = wellKnown.xsdString,
          .rdfType = wellKnown.rdfType,
          .rdfStatement = wellKnown.rdfStatement,
          .rdfSubject = wellKnown.rdfSubject,
          .rdfPredicate = wellKnown.rdfPredicate,
          .rdfObject = wellKnown.rdfObject,
          .rdfNil = wellKnown.rdfNil,
          .rdfFirst = wellKnown.rdfFirst,
          .rdfRest = wellKnown.rdfRest,
          .rdfXMLLiteral = wellKnown.rdfXMLLiteral};
}

}  // namespace

XMLRDFparser::XMLRDFparser(COutStream& messages)
    : CRDFparser(storeVocabulary()), messages_(messages) {}

bool importRdfXmlFile(XMLRDFparser& reader, const std::string& fileName,
                      std::string_view graphUri) {
  std::ifstream file(fileName, std::ios::binary);
  // Fails before the graph is opened, so its content stays as it was.
  if (!file) {
    reader.messages_ << "unable to open '" << fileName << "'";
    return false;
  }
  reader.setSource(fileName);
  return reader.load(graphUri, "error in graph URI (RFC 2396)", [&] { reader.xml().parse(file); });
}

bool XMLRDFparser::parseBuffer(std::string_view document, std::string_view graphUri) {
  return load(graphUri, "RFC 2396 error for graphURI creation",
              [&] { xml().parse(document, /*isFinal=*/true); });
}

bool XMLRDFparser::load(std::string_view graphUri, std::string_view badUriMessage,
                        const std::function<void()>& feed) {
  const auto open = [&] {
    const bool opened = openGraph(graphUri);
    if (!opened) messages_ << badUriMessage;
    return opened;
  };
  const auto parse = [&] {
    try {
      feed();
      return true;
    } catch (...) {
      // Errors of the XML, of the RDF grammar and of the store while parsing all end here, as a
      // message and a false result.
      messages_ << xml().describeFailure(1, '\t');
      return false;
    }
  };
  return loadGraph(target_, {open, parse}, messages_, timing_);
}

bool XMLRDFparser::openGraph(std::string_view uri) {
  std::optional<CParsedUri> base = target_.openGraph(uri, source_);
  // A URI without a scheme is relative and could not serve as the document's base.
  if (!base || !base->scheme) return false;
  graph().ontology = ontology_;
  setBase(std::move(*base));
  return true;
}

// Unlike openGraph(), this passes on neither source_ nor ontology_.
void XMLRDFparser::mergeInto(const DBgraph& graph, std::string_view baseUri) {
  target_.mergeInto(graph);
  setBase(uriParse(baseUri));
}

void XMLRDFparser::addTriple(const ResourceRef& subject, const ResourceRef& predicate,
                             const DBobject& object) {
  target_.applyTriple(subject, predicate, object);
}

// Called for the document's base and again when an xml:base begins or ends, so target_ follows the
// innermost one.
void XMLRDFparser::setBaseURI(const CParsedUri& base) { target_.setBase(base); }

DBobject XMLRDFparser::makeLiteral(std::string_view text, const ResourceRef& datatype,
                                   std::string_view language) {
  return target_.literal(text, datatype, language);
}

DBobject XMLRDFparser::resourceToObject(const ResourceRef& resource) {
  return DBobject::ofResource(resource);
}

ResourceRef XMLRDFparser::resourceFromURI(std::string_view reference) {
  return target_.resolveResource(reference);
}

ResourceRef XMLRDFparser::newBlankNode() { return target_.newBlankNode(); }

ResourceRef XMLRDFparser::resourceFromID(std::string_view id) { return target_.resourceFromId(id); }

ResourceRef XMLRDFparser::blankNodeFromID(std::string_view label) {
  return target_.blankNode(label);
}

ResourceRef XMLRDFparser::resourceFromQName(std::string_view namespaceUri,
                                            std::string_view localName) {
  return target_.resourceByUri(namespaceUri, localName);
}

// Numbers start at 1, as startProperty() counts up before it asks.
ResourceRef XMLRDFparser::memberProperty(uint32_t number) {
  return containerMemberResource(number);
}

void XMLRDFparser::declareNamespace(std::string_view prefix, std::string_view uri) {
  target_.declarePrefix(prefix, uri);
}

}  // namespace orlax
