// The RDF/XML grammar, over any kind of term: it knows nothing of the store.
//
// - R refers to a resource, and R{} to none. O is the object of a triple: a resource or a literal.
// - A derived class makes the terms and takes the triples, which come as they are read.
// - Valid RDF/XML gives the triples of the W3C grammar or throws RdfXmlError, with one exception:
//   an element's text loses its leading blanks, and then a pair of double quotes round all of it.
// - There is one frame for each open element, so nesting does not use the machine's stack.
// - A parser reads one document: setBase(), then its bytes through xml().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/rdfxml/parser_scope.h"
#include "formats/rdfxml/rdf_syntax.h"
#include "formats/rdfxml/xml_literal.h"
#include "formats/rdfxml/xml_reader.h"
#include "store/support/uri.h"

namespace orlax {

template <class R>
struct RdfXmlVocabulary {
  R rdfSeq, rdfBag, rdfAlt, xsdString, rdfType;
  R rdfStatement, rdfSubject, rdfPredicate, rdfObject;
  R rdfNil, rdfFirst, rdfRest, rdfXMLLiteral;
};

template <class R, class O>
class CRDFparser : private XmlHandler {
 public:
  // The base of the whole document, normalised.
  void setBase(CParsedUri base) {
    scope_.setBase(std::move(base));
    setBaseURI(scope_.currentBase());
  }

  // Takes the document's bytes, and describes a failure.
  XmlReader& xml() { return xml_; }

 protected:
  explicit CRDFparser(RdfXmlVocabulary<R> vocabulary) : vocabulary_(std::move(vocabulary)) {
    xml_.refuseUnreadEntities();
  }

  virtual void addTriple(const R& subject, const R& predicate, const O& object) = 0;
  // `base` stays valid until the next call.
  virtual void setBaseURI(const CParsedUri& base) = 0;
  // A plain literal has the datatype xsd:string; only such a one can have a language.
  virtual O makeLiteral(std::string_view text, const R& datatype, std::string_view language) = 0;
  virtual O resourceToObject(const R& resource) = 0;
  // `reference` may be relative.
  virtual R resourceFromURI(std::string_view reference) = 0;
  virtual R newBlankNode() = 0;
  virtual R resourceFromID(std::string_view id) = 0;
  virtual R blankNodeFromID(std::string_view label) = 0;
  virtual R resourceFromQName(std::string_view namespaceUri, std::string_view localName) = 0;
  // rdf:_1, rdf:_2 and so on.
  virtual R memberProperty(uint32_t number) = 0;
  virtual void declareNamespace(std::string_view prefix, std::string_view uri) = 0;

 private:
  // What an open element holds.
  enum class Content {
    kTopLevelNodes,  // rdf:RDF
    kProperties,     // of `subject`
    kMembers,        // the properties of a container, which take fewer parse types
    kObject,         // a node element or a text
    kItems,          // the node elements of a collection
    kXmlLiteral,
  };

  struct Frame {
    Content content;
    R subject{};
    uint32_t memberCount = 0;

    // In a property element, the statement that waits for its object.
    R predicate{};
    R statementId{};
    R datatype{};
    std::string text{};
    bool hasObject = false;
    R lastCell{};
  };

  // A property element holds one node element or a text, not both nor two.
  static constexpr const char* kSecondObject = "a second object for a property element";

  // rdf_parser_events.h
  void startElement(std::string_view name, XmlAttributes attributes) final;
  void endElement(std::string_view name) final;
  void characters(std::string_view text) final;
  void comment(std::string_view text) final;
  void processingInstruction(std::string_view target, std::string_view data) final;
  void enterScope(XmlAttributes attributes);
  R resolveQName(std::string_view name);

  // rdf_parser_nodes.h
  void startNode(std::string_view name, RdfName meaning);
  Frame readNode(std::string_view name, RdfName meaning, bool isItem);
  R readSubject();
  void addPropertyAttribute(const R& subject, const RdfAttribute& attribute);
  void appendCell(Frame& collection, const R& cell);

  // rdf_parser_properties.h
  void startProperty(std::string_view name, RdfName meaning);
  void startParseType(Frame property, const RdfAttribute& parseType, bool isMember);
  R readObject();
  void describeObject(Frame property, R object);
  void endProperty(Frame& property);
  void addStatement(Frame& property, const O& object);

  const RdfXmlVocabulary<R> vocabulary_;
  CParserScope scope_;
  RdfAttributes attributes_;  // of the element that is starting
  std::vector<Frame> frames_;
  std::optional<XmlLiteral> literal_;  // takes all events while the top frame is kXmlLiteral
  XmlReader xml_{*this};
};

}  // namespace orlax

#include "formats/rdfxml/rdf_parser_events.h"
#include "formats/rdfxml/rdf_parser_nodes.h"
#include "formats/rdfxml/rdf_parser_properties.h"
