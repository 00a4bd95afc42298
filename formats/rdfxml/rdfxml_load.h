// Loading RDF/XML into the store. A reader serves one document, under the exclusive store lock.
//
// parseBuffer and importRdfXmlFile replace the content of a graph, which is created when missing
// and whose URI is the document's base. They commit, or else roll back, write the reason to the
// reader's sink and return false.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "formats/rdfxml/rdf_parser.h"
#include "store/model/insert_context.h"
#include "store/support/out_stream.h"

namespace orlax {

class XMLRDFparser final : public CRDFparser<ResourceRef, DBobject> {
 public:
  explicit XMLRDFparser(COutStream& messages);

  // Ends the load with the timing report.
  void setTiming(bool timing) { timing_ = timing; }
  // These two go into the graph's record. The source of a file is its name.
  void setOntology(bool ontology) { ontology_ = ontology; }
  void setSource(std::string_view source) { source_ = source; }

  bool parseBuffer(std::string_view document, std::string_view graphUri);

  // Starts adding a document to a graph as it is, within the caller's transaction. Its blank nodes
  // are all new to the graph. The caller then gives each piece to xml().parse(), the last one as
  // final, and takes the new counts from graph(). Nothing is committed, rolled back or written to
  // the sink: parse() throws, and xml().describeFailure() gives the message.
  void mergeInto(const DBgraph& graph, std::string_view baseUri);
  DBgraph& graph() { return target_.graph(); }

 private:
  friend bool importRdfXmlFile(XMLRDFparser& reader, const std::string& fileName,
                               std::string_view graphUri);

  bool load(std::string_view graphUri, std::string_view badUriMessage,
            const std::function<void()>& feed);
  bool openGraph(std::string_view uri);

  void addTriple(const ResourceRef& subject, const ResourceRef& predicate,
                 const DBobject& object) override;
  void setBaseURI(const CParsedUri& base) override;
  DBobject makeLiteral(std::string_view text, const ResourceRef& datatype,
                       std::string_view language) override;
  DBobject resourceToObject(const ResourceRef& resource) override;
  ResourceRef resourceFromURI(std::string_view reference) override;
  ResourceRef newBlankNode() override;
  ResourceRef resourceFromID(std::string_view id) override;
  ResourceRef blankNodeFromID(std::string_view label) override;
  ResourceRef resourceFromQName(std::string_view namespaceUri, std::string_view localName) override;
  ResourceRef memberProperty(uint32_t number) override;
  void declareNamespace(std::string_view prefix, std::string_view uri) override;

  COutStream& messages_;
  CInsertContext target_;
  std::string source_;
  bool timing_ = false;
  bool ontology_ = false;
};

// Reads the file block by block, so its size does not matter.
bool importRdfXmlFile(XMLRDFparser& reader, const std::string& fileName, std::string_view graphUri);

}  // namespace orlax
