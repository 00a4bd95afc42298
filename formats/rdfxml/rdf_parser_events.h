// CRDFparser: XML events, scopes and names.
#pragma once

#include "formats/rdfxml/rdf_parser.h"
#include "store/model/namespace_uris.h"
#include "store/support/text.h"

namespace orlax {

// Outside a literal, the top frame decides how an element is read: inside a node it is a property
// element, elsewhere a node element. enterScope() must run first, since classifying names looks
// prefixes up in scope_.
template <class R, class O>
void CRDFparser<R, O>::startElement(std::string_view name, XmlAttributes attributes) {
  if (literal_) return literal_->startElement(name, attributes);
  enterScope(attributes);
  attributes_.assign(attributes, scope_);
  const RdfName meaning = classifyElement(name, scope_);

  if (frames_.empty()) {
    declareNamespace("rdf", kRdfNamespace);
    // A root that is not rdf:RDF is itself a node element. startNode() would need a parent frame,
    // so readNode() is called directly.
    frames_.push_back(meaning == RdfName::kRdf ? Frame{Content::kTopLevelNodes}
                                               : readNode(name, meaning, /*isItem=*/false));
  } else if (const Content around = frames_.back().content;
             around == Content::kProperties || around == Content::kMembers) {
    startProperty(name, meaning);
  } else {
    startNode(name, meaning);
  }
}

template <class R, class O>
void CRDFparser<R, O>::endElement(std::string_view name) {
  // With no element open inside the literal, this end tag is that of the property element that
  // holds it, and endProperty() takes the text.
  if (literal_ && literal_->hasOpenElement()) return literal_->endElement(name);
  // Must come before leaveElement(), because a plain literal takes the language still in scope
  // here.
  endProperty(frames_.back());
  frames_.pop_back();
  if (scope_.leaveElement()) setBaseURI(scope_.currentBase());
}

template <class R, class O>
void CRDFparser<R, O>::characters(std::string_view text) {
  if (literal_) return literal_->characters(text);
  Frame& frame = frames_.back();
  // Text can come in pieces, so blanks are dropped only until something is kept: " ", " ab" and "
  // c" give "ab c".
  if (frame.text.empty()) text = withoutLeadingBlanks(text);
  if (text.empty() || frame.content == Content::kTopLevelNodes) return;
  if (frame.content != Content::kObject) throw RdfXmlError("text where an element is expected");
  if (frame.hasObject) throw RdfXmlError(kSecondObject);
  frame.text.append(text);
}

template <class R, class O>
void CRDFparser<R, O>::comment(std::string_view text) {
  if (literal_) literal_->comment(text);
}

template <class R, class O>
void CRDFparser<R, O>::processingInstruction(std::string_view target, std::string_view data) {
  if (literal_) literal_->processingInstruction(target, data);
}

template <class R, class O>
void CRDFparser<R, O>::enterScope(XmlAttributes attributes) {
  scope_.enterElement();
  for (const XmlAttribute& attribute : attributes) {
    if (!attribute.name.starts_with("xml")) continue;
    if (attribute.name == "xml:lang") {
      scope_.setLanguage(attribute.value);
    } else if (attribute.name == "xml:base") {
      // A relative xml:base is resolved against the base around it.
      CParsedUri base = uriNormalizeString(attribute.value, scope_.currentBase());
      if (!scope_.hasRoomFor(base)) throw RdfXmlError("RFC 2396 error for base");
      setBase(std::move(base));
    } else if (const auto binding = asNamespaceDeclaration(attribute)) {
      // isRdfPrefix() relies on this check: besides the default namespace, only "rdf" can stand
      // for the RDF namespace.
      if (binding->uri == kRdfNamespace && !binding->prefix.empty() && binding->prefix != "rdf") {
        throw RdfXmlError("not using conventional prefix 'rdf' for rdf namespace");
      }
      declareNamespace(binding->prefix, binding->uri);
      scope_.bind(*binding);
    }
  }
}

template <class R, class O>
R CRDFparser<R, O>::resolveQName(std::string_view name) {
  const QName parts(name);
  const std::string_view uri = scope_.lookupPrefix(parts.prefix);
  if (uri.empty()) throw RdfXmlError(concat("prefix '", parts.prefix, "' not declared"));
  return resourceFromQName(uri, parts.local);
}

}  // namespace orlax
