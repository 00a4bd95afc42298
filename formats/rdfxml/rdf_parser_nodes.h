// CRDFparser: node elements, and the collections that they are items of.
#pragma once

#include "formats/rdfxml/rdf_parser.h"

namespace orlax {

template <class R, class O>
void CRDFparser<R, O>::startNode(std::string_view name, RdfName meaning) {
  // This reference points into frames_, so it must not be used after the push_back() below.
  Frame& parent = frames_.back();
  const bool isItem = parent.content == Content::kItems;
  if (parent.content == Content::kObject && (parent.hasObject || !parent.text.empty())) {
    throw RdfXmlError(kSecondObject);
  }
  // The cell comes first because rdf:first below hangs on lastCell. Items a and b give c1 as the
  // property's object, c1 first a, c1 rest c2, c2 first b; endProperty() then ends c2 with
  // rdf:nil.
  if (isItem) appendCell(parent, newBlankNode());

  Frame node = readNode(name, meaning, isItem);
  if (isItem) {
    addTriple(parent.lastCell, vocabulary_.rdfFirst, resourceToObject(node.subject));
  } else if (parent.content == Content::kObject) {
    addStatement(parent, resourceToObject(node.subject));
  }
  frames_.push_back(std::move(node));
}

// Adds the triples of a node's start tag.
template <class R, class O>
auto CRDFparser<R, O>::readNode(std::string_view name, RdfName meaning, bool isItem) -> Frame {
  if (meaning == RdfName::kLi) throw RdfXmlError("rdf:li where a node element is expected");
  if (meaning == RdfName::kAboutEach) throw RdfXmlError("rdf:aboutEach is not taken in account");

  R type{};
  if (meaning == RdfName::kSeq) type = vocabulary_.rdfSeq;
  if (meaning == RdfName::kBag) type = vocabulary_.rdfBag;
  if (meaning == RdfName::kAlt) type = vocabulary_.rdfAlt;
  // As an item, a container is a typed node like any other.
  const bool isContainer = type != R{} && !isItem;
  // Neither check applies to rdf:Description, whose attributes may stand in any order.
  if (isContainer) {
    attributes_.requireContainerName();
  } else if (meaning != RdfName::kDescription) {
    if (type == R{}) type = resolveQName(name);
    attributes_.requireTypedNodeName();
  }

  // Under kMembers, startParseType() takes only "Resource" and "Literal".
  Frame node{isContainer ? Content::kMembers : Content::kProperties, readSubject()};
  for (const RdfAttribute& attribute : attributes_.all()) {
    if (!namesNode(attribute)) addPropertyAttribute(node.subject, attribute);
  }
  if (type != R{}) addTriple(node.subject, vocabulary_.rdfType, resourceToObject(type));
  return node;
}

template <class R, class O>
R CRDFparser<R, O>::readSubject() {
  // A node with no naming attribute gets a new blank node; of several, the last in the tag counts.
  const RdfAttribute* name = nullptr;
  for (const RdfAttribute& attribute : attributes_.all()) {
    if (namesNode(attribute)) name = &attribute;
  }
  if (!name) return newBlankNode();
  if (name->meaning == RdfName::kAbout) return resourceFromURI(name->value);
  if (name->meaning == RdfName::kId) return resourceFromID(name->value);
  return blankNodeFromID(name->value);
}

template <class R, class O>
void CRDFparser<R, O>::addPropertyAttribute(const R& subject, const RdfAttribute& attribute) {
  // The value of rdf:type is a URI reference and so names a resource, while the other attributes
  // give plain literals.
  if (attribute.meaning == RdfName::kType) {
    addTriple(subject, vocabulary_.rdfType, resourceToObject(resourceFromURI(attribute.value)));
    return;
  }
  const R predicate = resolveQName(attribute.name);
  addTriple(subject, predicate,
            makeLiteral(attribute.value, vocabulary_.xsdString, scope_.currentLanguage()));
}

// `cell` is the next node of the list, or rdf:nil.
template <class R, class O>
void CRDFparser<R, O>::appendCell(Frame& collection, const R& cell) {
  // hasObject also tells whether the list has begun: the first cell is the object of the
  // property's statement, a later one the rdf:rest of the cell before. With no items, rdf:nil
  // comes first and becomes that object itself.
  if (collection.hasObject) {
    addTriple(collection.lastCell, vocabulary_.rdfRest, resourceToObject(cell));
  } else {
    addStatement(collection, resourceToObject(cell));
  }
  collection.lastCell = cell;
}

}  // namespace orlax
