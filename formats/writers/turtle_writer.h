// Terms and graphs as Turtle: prefixed names where the table has the namespace, and bare numbers.
#pragma once

#include "formats/writers/prefix_table.h"
#include "formats/writers/triple_writer.h"

namespace orlax {

class CTurtle2stream : public CTriple2stream, public CTurtleOut {
 public:
  explicit CTurtle2stream(COutStream& out, std::string_view format = "Turtle")
      : CTriple2stream(out, format) {}

  void writeResource(std::string_view text) override;
  void exportGraph(GraphRef graph) override;

 protected:
  void writeInteger(int32_t value) override;
  void writeDouble(double value) override;
  void writeBoolean(bool value) override;
  void writeDecimal(std::string_view text) override;

  // A number, a boolean or a date.
  static bool isXsdValue(const DBobject& object) {
    return object.isNative() || object.datatype == wellKnown.xsdDecimal;
  }

  // Takes the prefix of the resource's namespace from the store.
  void collectNamespace(ResourceRef resource);

  // Settles the table, and declares it.
  void writePrefixes();

  // With the blanks that follow it.
  void writePredicate(ResourceRef predicate);

 private:
  void collectNamespaces(const DBgraph& graph);
  void writeGraph(const DBgraph& graph);
};

}  // namespace orlax
