// Terms and graphs as N-Triples; the root of the writer family.
//
// A writer serves one document or one listing, under the caller's hold on the store lock, and
// writes straight to a sink that it does not own. A term that a document's format cannot hold
// throws std::runtime_error; what was written until then is no document. A listing is for people,
// and shows a text that is not UTF-8 as it is stored; a document refuses it, since the readers of
// its format would.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/model/graph.h"
#include "store/model/object.h"
#include "store/support/out_stream.h"

namespace orlax {

// The format of a writer that lists terms for people.
inline constexpr std::string_view kListing;

// Throws std::runtime_error, for a document of `format`, when `text` is not UTF-8.
void requireUtf8(std::string_view format, std::string_view text);

class CTriple2stream {
 public:
  // `format` names the document in the message about a text that it cannot hold.
  explicit CTriple2stream(COutStream& out, std::string_view format = "N-Triples")
      : out_(out), format_(format) {}
  virtual ~CTriple2stream() = default;

  // `text` is a resource's stored text: an IRI, or the blank marker and a label.
  virtual void writeResource(std::string_view text);
  void writeStoredResource(ResourceRef resource);

  // Any term; the empty object is "<>".
  void writeObject(const DBobject& object);

  // A quoted literal that need not be stored. An empty `datatype` IRI is xsd:string.
  void writeLiteral(std::string_view text, std::string_view datatype, std::string_view language);

  // The whole document.
  virtual void exportGraph(GraphRef graph);

  // The lexical form of a native value for people, with INF and NaN as XML Schema spells them and
  // a double to ten significant digits.
  static std::string lexicalForm(const DBobject& value);

 protected:
  virtual void writeInteger(int32_t value);
  virtual void writeDouble(double value);
  virtual void writeBoolean(bool value);
  virtual void writeDecimal(std::string_view text);

  // As writeObject, but refuses what would keep a document from parsing.
  void writeDocumentObject(const DBobject& object);

  // As lexicalForm, but a document gives a double the digits that read back as the same double.
  std::string valueText(const DBobject& value) const;

  void writeIri(std::string_view iri);
  void writeTyped(std::string_view text, ResourceRef datatype);

  static bool isPlainDatatype(std::string_view iri);

  // Throws for a text that is not UTF-8, unless this writes a listing.
  void requireUtf8(std::string_view text) const { orlax::requireUtf8(format_, text); }

  COutStream& out_;

 private:
  const std::string_view format_;
};

}  // namespace orlax
