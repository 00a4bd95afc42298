// Graphs as RDF/XML.
#pragma once

#include "formats/writers/turtle_writer.h"

namespace orlax {

class CRDF2stream : public CTurtle2stream {
 public:
  // From `level` 1 on, IRIs are shortened by entities; from 2 on, subjects and objects get
  // prefixes too, and numbers, booleans and dates lose their datatypes.
  explicit CRDF2stream(COutStream& out, int level = 0);

  void writeResource(std::string_view text) override;
  void exportGraph(dbRef<DBgraph> graph) override;
};

}  // namespace orlax
