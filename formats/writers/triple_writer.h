// Terms and graphs as N-Triples; the root of the writer family.
//
// A writer serves one document or one listing, under the caller's hold on the store lock, and
// writes straight to a sink that it does not own. What a format cannot hold throws
// std::runtime_error; what was written until then is no document.
#pragma once

#include <cstdint>
#include <string_view>

#include "store/model/object.h"
#include "store/support/out_stream.h"

namespace orlax {

struct DBgraph;

class CTriple2stream {
 public:
  explicit CTriple2stream(COutStream& out) : out_(out) {}
  virtual ~CTriple2stream() = default;

  // `text` is a resource's stored text: an IRI, or the blank marker and a label.
  virtual void writeResource(std::string_view text);

  // Any term; the empty object is "<>".
  void writeObject(const DBobject& object);

  // A quoted literal that need not be stored. An empty `datatype` IRI is xsd:string.
  void writeLiteral(std::string_view text, std::string_view datatype, std::string_view language);

  // The whole document.
  virtual void exportGraph(dbRef<DBgraph> graph);

 protected:
  COutStream& out_;
};

}  // namespace orlax
