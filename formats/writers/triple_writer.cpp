/*
 * Writes terms and whole graphs as N-Triples and supplies the steps that derived writers replace.
 * writeObject picks a method by datatype; the virtual ones for numbers and booleans end here in
 * writeTyped and so in writeLiteral, but a subclass may write a bare value instead. Literals and
 * IRIs are checked for UTF-8 and escaped on their way to the sink. Objects of a graph enter
 * through writeDocumentObject, which adds a check of the language.
 */
#include "formats/writers/triple_writer.h"

#include <array>
#include <stdexcept>

#include "formats/writers/legal_names.h"
#include "store/model/namespace_uris.h"
#include "store/model/term_text.h"
#include "store/model/triples.h"
#include "store/support/numbers.h"
#include "store/support/text.h"
#include "store/support/utf8.h"

namespace orlax {
namespace {

using ByteSet = std::array<bool, 256>;

// The bytes up to and including `last`, and the `others`.
constexpr ByteSet byteSet(char last, std::string_view others) {
  // `last` and `others` must be ASCII, since a char is used as an index without a cast. Bytes from
  // 0x80 on then stay out of the set, and UTF-8 sequences pass unescaped.
  ByteSet set{};
  for (int c = 0; c <= last; ++c) set[c] = true;
  for (const char c : others) set[c] = true;
  return set;
}

constexpr ByteSet kEscapedInString = byteSet('\0', "\"\\\n\r");
constexpr ByteSet kEscapedInIri = byteSet(' ', "\"\\<>{}|^`");

std::string unicodeEscape(char c) {
  // The escape takes four hex digits: two zeros here and two for the byte.
  std::string escape = "\\u00";
  appendHex(escape, c);
  return escape;
}

std::string stringEscape(char c) {
  if (c == '\0') return unicodeEscape(c);
  return {'\\', c == '\n' ? 'n' : c == '\r' ? 'r' : c};
}

void writeEscaped(COutStream& out, std::string_view text, const ByteSet& escaped,
                  std::string (*escape)(char)) {
  // Start of the run that is not yet written. In a"b the quote at 1 sends "a" and the escape and
  // moves this to 2; the line after the loop sends "b".
  size_t written = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, a byte above 127 would be a negative index without the cast.
    if (!escaped[uint8_t(text[i])]) continue;
    out << text.substr(written, i - written) << escape(text[i]);
    written = i + 1;
  }
  out << text.substr(written);
}

}  // namespace

void CTriple2stream::writeResource(std::string_view text) {
  if (!isBlankText(text)) return writeIri(text);
  // The first character is the blank marker, which is no part of the label.
  out_ << "_:" << legalBlankLabel(text.substr(1), isTurtleBlankLabel);
}

void CTriple2stream::writeStoredResource(ResourceRef resource) {
  writeResource(ResourceView(resource).text());
}

void CTriple2stream::writeObject(const DBobject& object) {
  if (object.isResource()) return writeStoredResource(object.resource());
  if (object.empty() || object.isUnknownLiteral()) return writeIri("");
  if (object.datatype == wellKnown.xsdInteger) return writeInteger(object.integer());
  if (object.datatype == wellKnown.xsdDouble) return writeDouble(object.real());
  if (object.datatype == wellKnown.xsdBoolean) return writeBoolean(object.boolean());
  // Every native value has to leave by this line, because what follows reads a stored literal.
  if (object.isNative()) return writeTyped(valueText(object), object.datatype);

  const LiteralView literal(object.literal());
  if (object.datatype == wellKnown.xsdDecimal) return writeDecimal(literal.text());
  if (object.datatype != wellKnown.xsdString) return writeTyped(literal.text(), object.datatype);
  writeLiteral(literal.text(), {}, literal.language());
}

void CTriple2stream::writeLiteral(std::string_view text, std::string_view datatype,
                                  std::string_view language) {
  requireUtf8(text);
  requireUtf8(language);
  out_ << '"';
  writeEscaped(out_, text, kEscapedInString, stringEscape);
  out_ << '"';
  // A literal has a datatype or a language, not both: with a datatype other than xsd:string the
  // language is dropped. The datatype goes through the virtual writeResource, so a subclass can
  // shorten it.
  if (!isPlainDatatype(datatype)) {
    out_ << "^^";
    writeResource(datatype);
  } else if (!language.empty()) {
    out_ << '@' << language;
  }
}

void CTriple2stream::exportGraph(GraphRef graph) {
  forEachTriple(loadGraphRecord(graph), [&](const DBtripleKey& triple) {
    writeStoredResource(triple.subject);
    out_ << "  ";
    writeStoredResource(triple.predicate);
    out_ << "  ";
    writeDocumentObject(triple.object);
    out_ << ".\n";
  });
}

void CTriple2stream::writeInteger(int32_t value) {
  writeTyped(std::to_string(value), wellKnown.xsdInteger);
}

void CTriple2stream::writeDouble(double value) {
  writeTyped(valueText(DBobject::ofDouble(value)), wellKnown.xsdDouble);
}

void CTriple2stream::writeBoolean(bool value) {
  writeTyped(booleanText(value), wellKnown.xsdBoolean);
}

void CTriple2stream::writeDecimal(std::string_view text) { writeTyped(text, wellKnown.xsdDecimal); }

void CTriple2stream::writeDocumentObject(const DBobject& object) {
  // Other datatypes are written without a language, so there is nothing to check.
  if (object.datatype != wellKnown.xsdString) return writeObject(object);
  const LiteralView literal(object.literal());
  requireTurtleLanguage(literal.language());
  writeLiteral(literal.text(), {}, literal.language());
}

void CTriple2stream::writeIri(std::string_view iri) {
  requireUtf8(iri);
  out_ << '<';
  writeEscaped(out_, iri, kEscapedInIri, unicodeEscape);
  out_ << '>';
}

void requireUtf8(std::string_view format, std::string_view text) {
  if (format == kListing || isUtf8(text)) return;
  throw std::runtime_error(concat(format, " cannot hold a text that is not UTF-8"));
}

bool CTriple2stream::isPlainDatatype(std::string_view iri) {
  return iri.empty() ||
         (iri.starts_with(kXsdNamespace) && iri.substr(kXsdNamespace.size()) == "string");
}

std::string CTriple2stream::lexicalForm(const DBobject& value) {
  if (value.datatype == wellKnown.xsdDouble) return formatXsdDouble(value.real());
  return nativeText(value);
}

std::string CTriple2stream::valueText(const DBobject& value) const {
  if (format_ == kListing || value.datatype != wellKnown.xsdDouble) return lexicalForm(value);
  // At ten significant digits the sum of 0.1 and 0.2 would read back as 0.3, which is another
  // double.
  return formatExactXsdDouble(value.real());
}

void CTriple2stream::writeTyped(std::string_view text, ResourceRef datatype) {
  writeLiteral(text, ResourceView(datatype).text(), {});
}

}  // namespace orlax
