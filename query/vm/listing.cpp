/*
 * Writes rows and constructed triples as lines of text. Both row listings share one loop over the
 * cells and differ in the function that writes a cell. Triples are fetched one by one from the
 * result graph, and each of their terms is written according to its kind and to whether it was a
 * constant of the template.
 */
#include "query/vm/listing.h"

#include "formats/writers/triple_writer.h"
#include "query/vm/values.h"
#include "store/model/namespace_uris.h"

namespace orlax {
namespace {

template <class WriteCell>
void listCells(COutStream& out, const ResultRows& rows, const WriteCell& writeCell) {
  for (size_t row = 0; row < rows.count(); ++row) {
    for (const DBobject& cell : rows[row]) {
      writeCell(cell);
      out << ' ';
    }
    out.endLine();
  }
}

void writeSortCell(COutStream& out, const DBobject& cell) {
  const vmValue_t value{cell};
  ValueText text(value);
  if (cell.isResource()) {
    // The bool counts as 0 or 1, so the text of a blank node loses its first character and other
    // text stays whole.
    out << '<' << text.text().substr(isBlankText(text.text())) << '>';
  } else if (cell.empty() || cell.datatype == wellKnown.xsdString) {
    out << '"' << text.text() << '"';
    if (!text.language().empty()) out << '@' << text.language();
  } else if (cell.isNative() || cell.datatype == wellKnown.xsdDecimal) {
    // A decimal is shown by its value as a double, not by its stored text.
    out << (cell.isNative() ? CTriple2stream::lexicalForm(cell) : formatDouble(numberOf(value)));
    // Cuts off the namespace, which leaves "integer" of the IRI of xsd:integer. Datatypes that get
    // here have to be in the XSD namespace.
    out << "^^xsd:" << datatypeIri(value).view().substr(kXsdNamespace.size());
  } else {
    out << '"' << text.text() << "\"^^<" << datatypeIri(value) << '>';
  }
}

void writeLiteralCell(COutStream& out, std::string_view text, bool quoted) {
  std::string_view quote = quoted ? "\"" : "";
  out << quote << text << quote;
}

// Literal constants are written without language or datatype, whether they are stored or not.
// Values of variables go through the triple writer.
void writeTerm(COutStream& out, const ResultTerm& term, bool isConstant) {
  const DBobject& stored = term.stored;
  if (term.kind == ResultTerm::Kind::kIri) {
    out << '<' << term.text << '>';
  } else if (term.kind == ResultTerm::Kind::kBlank) {
    out << "_:" << term.text;
  } else if (term.kind == ResultTerm::Kind::kLiteral) {
    writeLiteralCell(out, term.text, term.datatype != kXsdDecimal);
  } else if (!isConstant || stored.isResource()) {
    CTriple2stream(out, kListing).writeObject(stored);
  } else if (stored.isNative()) {
    out << CTriple2stream::lexicalForm(stored);
  } else {
    writeLiteralCell(out, LiteralView(stored.literal()).text(),
                     stored.datatype != wellKnown.xsdDecimal);
  }
}

}  // namespace

void listRows(COutStream& out, const ResultRows& rows) {
  CTriple2stream writer(out, kListing);
  listCells(out, rows, [&](const DBobject& cell) { writer.writeObject(cell); });
}

void listSortedRows(COutStream& out, const ResultRows& rows) {
  listCells(out, rows, [&](const DBobject& cell) { writeSortCell(out, cell); });
}

void listTriples(COutStream& out, ResultGraph& graph) {
  size_t position = 0;
  // The pointer leads to a triple that the next call overwrites, so each one is written before
  // another is fetched.
  while (const ConstructedTriple* triple = graph.nextTriple(position)) {
    writeTerm(out, triple->subject, triple->isConstant[kSubjectSlot]);
    out << "  ";
    writeTerm(out, triple->predicate, triple->isConstant[kPredicateSlot]);
    out << "  ";
    writeTerm(out, triple->object, triple->isConstant[kObjectSlot]);
    out.endLine();
  }
}

}  // namespace orlax
