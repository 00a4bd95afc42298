// CRDFparser: property elements. Their attributes count in any order.
#pragma once

#include <algorithm>

#include "formats/rdfxml/rdf_parser.h"

namespace orlax {

template <class R, class O>
void CRDFparser<R, O>::startProperty(std::string_view name, RdfName meaning) {
  Frame& node = frames_.back();
  const bool isLi = meaning == RdfName::kLi;
  Frame property{Content::kObject, node.subject};
  property.predicate = isLi ? memberProperty(++node.memberCount) : resolveQName(name);
  if (const RdfAttribute* id = attributes_.find(RdfName::kId)) {
    property.statementId = resourceFromID(id->value);
  }

  if (const RdfAttribute* parseType = attributes_.find(RdfName::kParseType)) {
    startParseType(std::move(property), *parseType, isLi || node.content == Content::kMembers);
  } else if (R object = readObject(); object != R{}) {
    describeObject(std::move(property), std::move(object));
  } else {
    if (const RdfAttribute* datatype = attributes_.find(RdfName::kDatatype)) {
      property.datatype = resourceFromURI(datatype->value);
    }
    frames_.push_back(std::move(property));
  }
}

template <class R, class O>
void CRDFparser<R, O>::startParseType(Frame property, const RdfAttribute& parseType,
                                      bool isMember) {
  if (parseType.value == "Resource") return describeObject(std::move(property), newBlankNode());
  if (isMember && parseType.value != "Literal") throw RdfXmlError("unexpected rdf:parseType");

  if (parseType.value == "Collection") {
    property.content = Content::kItems;
  } else {  // a parse type that RDF does not know is read as "Literal"
    property.content = Content::kXmlLiteral;
    literal_.emplace(scope_);
    for (const RdfAttribute& attribute : attributes_.after(parseType)) {
      if (attribute.meaning == RdfName::kOther && QName(attribute.name).prefix.empty()) {
        literal_->addOwnBinding({attribute.name, attribute.value});
      }
    }
  }
  frames_.push_back(std::move(property));
}

// The resource that a property element's attributes name or describe; none if its content is to
// give the object.
template <class R, class O>
R CRDFparser<R, O>::readObject() {
  if (const RdfAttribute* resource = attributes_.find(RdfName::kResource)) {
    return resourceFromURI(resource->value);
  }
  if (const RdfAttribute* nodeId = attributes_.find(RdfName::kNodeId)) {
    return blankNodeFromID(nodeId->value);
  }
  const auto all = attributes_.all();
  const bool describes = !std::all_of(all.begin(), all.end(), isPropertyElementSyntax);
  return describes && !attributes_.find(RdfName::kDatatype) ? newBlankNode() : R{};
}

// Completes the statement. The element's other attributes and its children are about the object.
template <class R, class O>
void CRDFparser<R, O>::describeObject(Frame property, R object) {
  addStatement(property, resourceToObject(object));
  for (const RdfAttribute& attribute : attributes_.all()) {
    if (!isPropertyElementSyntax(attribute)) addPropertyAttribute(object, attribute);
  }
  frames_.push_back({Content::kProperties, std::move(object)});
}

// Does nothing for a frame that has no statement to complete.
template <class R, class O>
void CRDFparser<R, O>::endProperty(Frame& property) {
  if (property.content == Content::kItems) {
    appendCell(property, vocabulary_.rdfNil);
  } else if (property.content == Content::kXmlLiteral) {
    addStatement(property, makeLiteral(literal_->text(), vocabulary_.rdfXMLLiteral, {}));
    literal_.reset();
  } else if (property.content == Content::kObject) {
    if (property.hasObject && property.text.empty()) return;
    const std::string_view text = unquoted(property.text);
    addStatement(property, property.datatype != R{} ? makeLiteral(text, property.datatype, {})
                                                    : makeLiteral(text, vocabulary_.xsdString,
                                                                  scope_.currentLanguage()));
  }
}

// Adds the statement of a property element, and first its reification if the element has an rdf:ID.
template <class R, class O>
void CRDFparser<R, O>::addStatement(Frame& property, const O& object) {
  if (const R id = std::exchange(property.statementId, R{}); id != R{}) {
    addTriple(id, vocabulary_.rdfType, resourceToObject(vocabulary_.rdfStatement));
    addTriple(id, vocabulary_.rdfSubject, resourceToObject(property.subject));
    addTriple(id, vocabulary_.rdfPredicate, resourceToObject(property.predicate));
    addTriple(id, vocabulary_.rdfObject, object);
  }
  addTriple(property.subject, property.predicate, object);
  property.hasObject = true;
}

}  // namespace orlax
