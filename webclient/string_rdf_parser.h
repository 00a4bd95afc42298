// The RDF/XML reader with plain texts for terms. A derived class takes the triples.
//
// An anonymous node is "genid" and a number from 1 on; a labelled one is "_" and its label.
#pragma once

#include <string>
#include <string_view>

#include "formats/rdfxml/rdf_parser.h"

namespace orlax {

struct StringObject {
  std::string text;      // of the resource or the literal
  std::string datatype;  // empty for a resource
  std::string language;
};

class CStringRDFparser : public CRDFparser<std::string, StringObject> {
 protected:
  explicit CStringRDFparser(std::string_view baseUri);

 private:
  void setBaseURI(const CParsedUri& base) final { base_ = &base; }
  StringObject makeLiteral(std::string_view text, const std::string& datatype,
                           std::string_view language) final;
  StringObject resourceToObject(const std::string& resource) final;
  std::string resourceFromURI(std::string_view reference) final;
  std::string newBlankNode() final;
  std::string resourceFromID(std::string_view id) final;
  std::string blankNodeFromID(std::string_view label) final;
  std::string resourceFromQName(std::string_view namespaceUri, std::string_view localName) final;
  std::string memberProperty(uint32_t number) final;
  void declareNamespace(std::string_view /*prefix*/, std::string_view /*uri*/) final {}

  const CParsedUri* base_ = nullptr;
  uint64_t blankCount_ = 0;
};

}  // namespace orlax
