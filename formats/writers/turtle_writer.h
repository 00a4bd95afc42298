// Terms and graphs as Turtle.
#pragma once

#include "formats/writers/prefix_table.h"
#include "formats/writers/triple_writer.h"

namespace orlax {

class CTurtle2stream : public CTriple2stream, public CTurtleOut {
 public:
  using CTriple2stream::CTriple2stream;

  void writeResource(std::string_view text) override;
  void exportGraph(dbRef<DBgraph> graph) override;
};

}  // namespace orlax
