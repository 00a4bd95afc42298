/*
 * Serializes the outcome of an executed query. writeResultsXml picks either the ASK form with its
 * single boolean or the table form, where writeRows first names the columns and then walks the
 * rows cell by cell. A filled cell becomes a uri or literal element according to its kind, with
 * its text escaped on the way. Output goes straight to the stream, so a throw from an escaper
 * leaves a partial document there.
 */
#include "frontends/web/results_xml.h"

#include <string>
#include <vector>

#include "formats/xml_escape.h"
#include "store/model/term_text.h"
#include "store/support/numbers.h"
#include "store/support/text.h"

namespace orlax {
namespace {

// Declares the entity that datatypeText refers to; without it a reader could not resolve
// "&xsd;integer".
constexpr std::string_view kDoctype =
    "<!DOCTYPE sparql [\n\t<!ENTITY xsd \"http://www.w3.org/2001/XMLSchema#\" >\n\t]>\n\n";
constexpr std::string_view kRoot = "<sparql xmlns=\"http://www.w3.org/2005/sparql-results#\">\n";

// The attribute value for a datatype.
std::string datatypeText(ResourceRef datatype) {
  // These are finished markup and must not be escaped again, while the IRI of another datatype is
  // plain text and is escaped.
  if (datatype == wellKnown.xsdInteger) return "&xsd;integer";
  if (datatype == wellKnown.xsdDouble) return "&xsd;double";
  if (datatype == wellKnown.xsdBoolean) return "&xsd;boolean";
  if (datatype == wellKnown.xsdDateTime) return "&xsd;dateTime";
  if (datatype == wellKnown.xsdDecimal) return "&xsd;decimal";
  return xmlAttribute(ResourceView(datatype).text());
}

void writeResource(COutStream& out, const ResourceView& resource) {
  out << "<uri>";
  if (resource.isBlank()) out << "_:";
  out << xmlText(resource.isBlank() ? resource.blankLabel() : resource.text()) << "</uri>";
}

void writeLiteral(COutStream& out, std::string_view text, ResourceRef datatype,
                  std::string_view language = {}) {
  out << "<literal";
  // A datatype takes precedence over a language. xsd:string is not named, so such a text carries
  // its language tag or no attribute.
  if (datatype && datatype != wellKnown.xsdString) {
    out << " datatype=\"" << datatypeText(datatype) << '"';
  } else if (!language.empty()) {
    out << " xml:lang=\"" << xmlAttribute(language) << '"';
  }
  out << '>' << xmlText(text) << "</literal>";
}

void writeBindingValue(COutStream& out, const DBobject& cell) {
  if (cell.empty()) return;
  if (cell.isResource()) {
    writeResource(out, ResourceView(cell.resource()));
  } else if (cell.datatype == wellKnown.xsdDouble) {
    writeLiteral(out, formatExactXsdDouble(cell.real()), cell.datatype);
  } else if (cell.isNative()) {
    writeLiteral(out, nativeText(cell), cell.datatype);
  } else {
    const LiteralView literal(cell.literal());
    writeLiteral(out, literal.text(), literal.datatype(), literal.language());
  }
}

// Rows that come as they are out of the ordered set are written on one line each.
bool hasRowsOnOneLine(const CSPARQLinterpret& interpreter) {
  return interpreter.keepsRowsOnce() && !interpreter.isOrdered() && !interpreter.hasOffsetOrLimit();
}

void writeRows(COutStream& out, const CSPARQLinterpret& interpreter) {
  std::vector<std::string> bindingTags;
  out << "<head>\n";
  for (size_t column = 0; column < interpreter.columnCount(); ++column) {
    const std::string name = xmlAttribute(interpreter.columnName(column));
    out << "\t<variable name=\"" << name << "\"/>\n";
    // The opening tag is escaped and built once per column, then reused for each row. The loop
    // below relies on a row having no more cells than there are columns.
    bindingTags.push_back(concat("<binding name=\"", name, "\">"));
  }
  out << "</head>\n<results distinct=\""
      << booleanText(interpreter.duplicates() == Duplicates::kDistinct) << "\" ordered=\""
      << booleanText(interpreter.isOrdered()) << "\">\n";

  // In the one-line case the bindings of x and y follow each other without a break, and
  // "</result>" ends their line.
  const std::string_view bindingEnd = hasRowsOnOneLine(interpreter) ? "</binding>" : "</binding>\n";
  for (size_t index = 0; index < interpreter.rowCount(); ++index) {
    const std::span<const DBobject> row = interpreter.row(index);
    out << "<result>\n";
    for (size_t column = 0; column < row.size(); ++column) {
      out << bindingTags[column];
      writeBindingValue(out, row[column]);
      out << bindingEnd;
    }
    out << "</result>\n";
  }
  out << "</results>\n";
}

}  // namespace

void writeResultsXml(COutStream& out, const CSPARQLinterpret& interpreter) {
  if (interpreter.form() == QueryForm::kAsk) {
    // An ASK answer has no datatype attributes, so it does without the entity declaration.
    out << kXmlDeclaration << kRoot << "<head></head>\n<boolean>"
        << booleanText(interpreter.askAnswer()) << "</boolean>\n";
  } else {
    out << kXmlDeclaration << kDoctype << kRoot;
    writeRows(out, interpreter);
  }
  out << "</sparql>\n";
}

}  // namespace orlax
