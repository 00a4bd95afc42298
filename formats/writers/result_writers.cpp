/*
 * Turns the triples that a visitor hands over into one Turtle or RDF/XML document. Both writers
 * take a term's text from a ResourceTexts of their own and compare it with the last subject's, to
 * go on with the open block or start a new one, so only neighbouring triples share a block. Stored
 * and unstored literals go to different inherited methods. Turtle writes straight to the sink once
 * its prefixes are settled, while RDF/XML sends its head after the body is done.
 */
#include "formats/writers/result_writers.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "formats/writers/legal_names.h"
#include "formats/writers/rdfxml_writer.h"
#include "formats/writers/turtle_writer.h"
#include "store/model/term_text.h"
#include "store/support/text.h"

namespace orlax {
namespace {

using Kind = ResultTerm::Kind;

// The texts of a result's resources. A label is unique only within one graph, so a blank node
// whose label an earlier one has used gets a number after it.
class ResourceTexts {
 public:
  std::string of(const ResultTerm& term) {
    if (term.kind == Kind::kIri) return std::string(term.text);
    // Unstored nodes are known by label and stored ones by oid, so the same label on both sides
    // makes two entries and two nodes.
    if (term.kind == Kind::kBlank) return blank(unstored_[std::string(term.text)], term.text);
    const ResourceView resource(term.stored.resource());
    if (!resource.isBlank()) return std::string(resource.text());
    return blank(stored_[term.stored.oid], resource.blankLabel());
  }

 private:
  const std::string& blank(std::string& text, std::string_view label) {
    if (!text.empty()) return text;
    const std::string wanted = kBlankMarker + std::string(label);
    // With "x" taken, the next node labelled "x" becomes "x-1". The counter runs on across all
    // labels, so a later clash on "y" gives "y-2"; the loop goes round again when some node
    // already has that text.
    text = wanted;
    while (!used_.insert(text).second) text = concat(wanted, "-", std::to_string(++clashes_));
    return text;
  }

  std::unordered_map<oid_t, std::string> stored_;
  std::unordered_map<std::string, std::string> unstored_;
  std::unordered_set<std::string> used_;
  int clashes_ = 0;
};

bool isLiteral(const ResultTerm& term) {
  return term.kind == Kind::kLiteral || term.stored.isLiteral();
}

class TurtleResults : CTurtle2stream {
 public:
  using CTurtle2stream::CTurtle2stream;

  void write(const ResultPrefixes& prefixes, const ResultTriples& triples) {
    for (const auto& [prefix, space] : prefixes) addPrefix(prefix, space);
    // No namespace is collected from the triples, so only what the table holds by now can shorten
    // a name.
    writePrefixes();
    triples([&](const ResultTriple& triple) {
      writeSubject(triple.subject);
      // An unstored predicate has no ResourceRef to compare with rdf:type, so it is written as a
      // full IRI.
      if (triple.predicate.kind == Kind::kIri) {
        writeUnstoredIri(triple.predicate.text);
      } else {
        writePredicate(triple.predicate.stored.resource());
      }
      writeResultObject(triple.object);
    });
    if (subject_) out_ << " .\n";
  }

 private:
  void writeSubject(const ResultTerm& term) {
    std::string text = texts_.of(term);
    // Blank nodes are compared by their final text. An unset `subject_` equals no text, so the
    // first triple opens a block.
    if (text == subject_) {
      out_ << " ;\n\t";
      return;
    }
    out_ << (subject_ ? " .\n" : "\n");
    if (term.kind == Kind::kIri) {
      writeUnstoredIri(text);
    } else {
      writeResource(text);
      out_ << "  ";
    }
    subject_ = std::move(text);
  }

  void writeUnstoredIri(std::string_view iri) {
    writeIri(iri);
    out_ << ' ';
  }

  void writeResultObject(const ResultTerm& term) {
    if (!isLiteral(term)) return writeResource(texts_.of(term));
    if (term.kind == Kind::kStored) return writeDocumentObject(term.stored);
    // For a stored literal writeDocumentObject makes this check itself; an unstored one needs it
    // here.
    requireTurtleLanguage(term.language);
    writeLiteral(term.text, term.datatype, term.language);
  }

  ResourceTexts texts_;
  std::optional<std::string> subject_;
};

// The head declares prefixes that only the body brings to light, so the body waits in memory.
class RdfXmlResults : CRDF2stream {
 public:
  explicit RdfXmlResults(COutStream& body) : CRDF2stream(body) {}
  using CRDF2stream::writeHead;

  void writeBody(const ResultPrefixes& prefixes, const ResultTriples& triples) {
    for (const auto& [prefix, space] : prefixes) addPrefix(prefix, space);
    settlePrefixes();
    triples([&](const ResultTriple& triple) {
      writeSubject(triple.subject);
      writeProperty(nameOf(triple.predicate), triple.object);
    });
    if (subject_) out_ << "</rdf:Description>\n";
    out_ << "</rdf:RDF>\n";
  }

 private:
  void writeSubject(const ResultTerm& term) {
    std::string text = texts_.of(term);
    if (text == subject_) return;
    out_ << (subject_ ? "</rdf:Description>\n\n" : "\n");
    writeDescriptionStart(text);
    out_ << (term.kind == Kind::kIri ? ' ' : '\n');
    subject_ = std::move(text);
  }

  const std::string& nameOf(const ResultTerm& property) {
    const auto [entry, isNew] = names_.try_emplace(texts_.of(property));
    // A new entry is empty until this line fills it. The returned reference stays valid, since an
    // unordered_map does not move its elements when it grows.
    if (isNew) entry->second = elementNameAddingPrefix(entry->first);
    return entry->second;
  }

  void writeProperty(std::string_view name, const ResultTerm& object) {
    if (!isLiteral(object)) return writeResourceProperty(name, texts_.of(object));
    if (object.kind == Kind::kStored) return writePropertyElement(name, object.stored);
    writeLiteralProperty(name, object.text, object.datatype, object.language);
  }

  ResourceTexts texts_;
  std::optional<std::string> subject_;
  std::unordered_map<std::string, std::string> names_;  // of the properties' elements, by IRI
};

}  // namespace

void writeResultsTurtle(COutStream& out, const ResultPrefixes& prefixes,
                        const ResultTriples& triples) {
  TurtleResults(out).write(prefixes, triples);
}

void writeResultsRdfXml(COutStream& out, const ResultPrefixes& prefixes,
                        const ResultTriples& triples) {
  COutStream body;
  RdfXmlResults writer(body);
  // A triple that cannot be written throws here, before anything has reached `out`.
  writer.writeBody(prefixes, triples);
  writer.writeHead(out);
  out << body.view();
}

}  // namespace orlax
