#include "webclient/string_rdf_parser.h"

#include "store/model/namespace_uris.h"
#include "store/support/text.h"

namespace orlax {
namespace {

std::string rdf(std::string_view localName) { return concat(kRdfNamespace, localName); }

RdfXmlVocabulary<std::string> textVocabulary() {
  return {.rdfSeq = rdf("Seq"),
          .rdfBag = rdf("Bag"),
          .rdfAlt = rdf("Alt"),
          .xsdString = concat(kXsdNamespace, "string"),
          .rdfType = rdf("type"),
          .rdfStatement = rdf("Statement"),
          .rdfSubject = rdf("subject"),
          .rdfPredicate = rdf("predicate"),
          .rdfObject = rdf("object"),
          .rdfNil = rdf("nil"),
          .rdfFirst = rdf("first"),
          .rdfRest = rdf("rest"),
          .rdfXMLLiteral = rdf("XMLLiteral")};
}

}  // namespace

CStringRDFparser::CStringRDFparser(std::string_view baseUri) : CRDFparser(textVocabulary()) {
  setBase(uriParse(baseUri));
}

StringObject CStringRDFparser::makeLiteral(std::string_view text, const std::string& datatype,
                                           std::string_view language) {
  return {std::string(text), datatype, std::string(language)};
}

StringObject CStringRDFparser::resourceToObject(const std::string& resource) {
  return {resource, {}, {}};
}

std::string CStringRDFparser::resourceFromURI(std::string_view reference) {
  return resolveDocumentReference(reference, *base_);
}

std::string CStringRDFparser::newBlankNode() { return "genid" + std::to_string(++blankCount_); }

std::string CStringRDFparser::resourceFromID(std::string_view id) {
  return concat(base_->text, "#", id);
}

std::string CStringRDFparser::blankNodeFromID(std::string_view label) { return concat("_", label); }

std::string CStringRDFparser::resourceFromQName(std::string_view namespaceUri,
                                                std::string_view localName) {
  return concat(namespaceUri, localName);
}

std::string CStringRDFparser::memberProperty(uint32_t number) {
  return rdf("_" + std::to_string(number));
}

}  // namespace orlax
