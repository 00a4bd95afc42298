// Graphs as RDF/XML: one rdf:Description for each subject, one element for each triple.
#pragma once

#include <string>
#include <string_view>

#include "formats/writers/turtle_writer.h"

namespace orlax {

class CRDF2stream : public CTurtle2stream {
 public:
  // From `level` 1 on, IRIs are shortened by entities; from 2 on, subjects and objects get
  // prefixes too, and numbers, booleans and dates lose their datatypes.
  explicit CRDF2stream(COutStream& out, int level = 0);

  // As a quoted attribute value; a blank node as its label.
  void writeResource(std::string_view text) override;
  void exportGraph(GraphRef graph) override;

 protected:
  // Makes the table fit for XML. The RDF namespace, and no other, then has the prefix "rdf".
  void settlePrefixes();

  // The qualified name of a property, whose namespace gets a prefix if it has none.
  std::string elementNameAddingPrefix(std::string_view iri);

  // Everything up to and including the start tag of rdf:RDF, with the table as it is now.
  void writeHead(COutStream& out) const;

  void writeDescriptionStart(std::string_view subject);

  // Each of these writes one element with its line.
  void writePropertyElement(std::string_view name, const DBobject& object);
  void writeResourceProperty(std::string_view name, std::string_view text);
  void writeLiteralProperty(std::string_view name, std::string_view text, std::string_view datatype,
                            std::string_view language);

 private:
  void collectNamespaces(const DBgraph& graph);
  void collectPropertyNamespace(ResourceRef property);
  void collectNodeNamespace(ResourceRef node);
  void writeGraph(const DBgraph& graph);

  const int level_;
};

}  // namespace orlax
