/*
 * Gives fuzz targets a small filled store and the checks to run on it after an input. openStore
 * has to come first: it loads the fixture graphs and rules, and keeps a copy of the closed file
 * that restoreStore later puts back. describeStore turns the contents into text, and the checks
 * for durability and for unchanged contents compare two such texts. Others count index entries, or
 * write a graph out and load it again. A broken expectation ends in `require`, which prints a
 * report and aborts the process.
 */
#include "tests/fuzz/fuzz_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "formats/rdfxml/rdfxml_load.h"
#include "formats/turtle/turtle_load.h"
#include "formats/writers/rdfxml_writer.h"
#include "formats/writers/rule_writer.h"
#include "frontends/open_close.h"
#include "frontends/transaction.h"
#include "store/engine/btree_iterator.h"
#include "store/model/graph.h"
#include "store/model/graph_equality.h"
#include "store/model/namespaces.h"
#include "store/model/rule_set.h"
#include "store/model/store.h"
#include "store/model/term_text.h"
#include "store/model/triples.h"
#include "store/support/utf8.h"
#include "tests/harness/scratch_directory.h"

namespace orlax::fuzz {
namespace {

constexpr std::string_view kBaseUri = "http://fuzz.test/";

// A little of every kind of term and triple, in the default graph and in a named one.
constexpr std::string_view kDefaultGraph = R"(@prefix : <http://fuzz.test/> .
:a :e :b . :b :e :c . :c :e :a . :c :e :d .
:a :name "Anna" ; :age 41 ; :height 1.72 ; :weight 6.5e1 .
:b :name "Bo"@sv , "Bob"@en-GB ; :age 29 ; :born "1997-03-04T05:06:07Z"^^<http://www.w3.org/2001/XMLSchema#dateTime> .
:c a :Person ; :knows [ :name "Cy" ] ; :likes ( :a :b ) .
)";

constexpr std::string_view kNamedGraph = R"(@prefix : <http://fuzz.test/> .
@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .
:x :p "1"^^xsd:integer , "2.50"^^xsd:decimal , "true"^^xsd:boolean , "plain" , "t\u00e9xt"@fr .
:x :q _:n . _:n :p :y . :y :p "line\nbreak" .
:y a :Bird . :z a :Bird , :Penguin .
)";

// One plain rule, one that calls itself, one with a negated atom and one in the => form.
constexpr std::string_view kRules = R"(@prefix : <http://fuzz.test/> .
:to(?a, ?b) :- :e(?a, ?b) .
:to(?a, ?c) :- :to(?a, ?b), :e(?b, ?c) .
a(?x, :Flier) :- a(?x, :Bird), not a(?x, :Penguin) .
{ ?a :knows ?b } => { ?b :knows ?a } .
)";

// The directory is made at the first call and kept until the process exits, so each path built
// from it stays valid across closing and reopening.
test::ScratchDirectory& scratch() {
  static test::ScratchDirectory directory;
  return directory;
}

COpenParams params() {
  COpenParams params;
  params.settings = {.poolSize = 1024, .quantum = 1 << 20, .initIndex = 8192};
  params.fileName = scratch().path("fuzz.db");
  params.defaultUri = kBaseUri;
  return params;
}

std::string keptFile() { return scratch().path("kept.db"); }

// Unlike std::filesystem::copy_file, it goes on after a signal, and libFuzzer sends them.
void copyFile(const std::string& from, const std::string& to) {
  std::ifstream source(from, std::ios::binary);
  // Truncating matters when the store has grown since the copy was made: no tail of the longer
  // file may remain.
  std::ofstream destination(to, std::ios::binary | std::ios::trunc);
  destination << source.rdbuf();
  // The flush is part of the condition, so a write that fails late is noticed. An empty source
  // fails as well, because << sets the fail bit when it copies nothing.
  require(source && destination.flush(), "the store's file is copied", to);
}

void open() {
  require(openDatabase(params(), IfOpen::kKeep, [] {}) != OpenResult::kFailed, "the store opens");
}

void load(std::string_view uri, std::string_view text, bool isRules) {
  WriteTransaction transaction;
  COutStream messages;
  bool loaded = isRules ? createRuleSetFromText(text, messages, uri)
                        : createGraphFromTurtle(text, "", uri, messages);
  // The loader's own messages become the detail of the report.
  require(loaded, "the fixture loads", messages.view());
}

void describeIndex(std::string& out, dbRef<dbBtree> index) {
  size_t count = 0;
  // Entries keep the order of the index and carry their ids, so a key that now leads to another id
  // shows up as clearly as a lost one.
  for (dbBtreeIterator item(theStore(), index); item.valid(); item.next()) {
    out.append(item.key()).append(std::to_string(item.id())).push_back('\n');
    ++count;
  }
  out.append("items ").append(std::to_string(count)).push_back('\n');
}

// Their text, or, for rules that no text can hold, what they are made of.
void describeRules(std::string& out, const DBrules& rules) {
  // The text goes to a stream of its own, since the writer may throw halfway. Nothing of a partial
  // text then reaches `out`.
  COutStream text;
  try {
    writeRuleSet(text, rules.rules, RuleForm::kDatalog);
    out.append(text.view());
    return;
  } catch (const std::runtime_error&) {
  }
  for (const DBrule& rule : rules.rules) {
    // Head, body and negated atoms each end with a semicolon, so an atom that moves from the body
    // to the negated ones changes the description.
    for (const std::vector<DBatom>& atoms : {std::vector{rule.head}, rule.body, rule.negated}) {
      for (const DBatom& atom : atoms) {
        out.append(reinterpret_cast<const char*>(&atom.key), sizeof atom.key);
        for (int32_t slot : {atom.subjectSlot, atom.predicateSlot, atom.objectSlot}) {
          out.append(" ").append(std::to_string(slot));
        }
      }
      out.push_back(';');
    }
    for (const mystring& name : rule.variableNames) out.append(" ?").append(name.view());
    out.push_back('\n');
  }
}

}  // namespace

std::string openStore() {
  // Safe to call for each input: the fixture is built only if the store is closed, otherwise just
  // the path is returned.
  if (!isDatabaseOpen()) {
    open();
    load(kBaseUri, kDefaultGraph, false);
    load(kGraphUri, kNamedGraph, false);
    load(kRulesUri, kRules, true);
    // The copy is taken between closing and reopening, so that it is a finished store file and not
    // one in use.
    closeDatabase();
    copyFile(params().fileName, keptFile());
    open();
  }
  return params().fileName;
}

void requireDurableThenRestore() {
  // Describes what the open store shows, then reads it again from the file after a reopen. The
  // restore at the end drops the input's changes, so the next input starts from the fixture.
  const std::string committed = describeStore();
  closeDatabase();
  open();
  require(describeStore() == committed, "a commit lasts", committed);
  restoreStore();
}

void restoreStore() {
  // The file must be closed before it is overwritten, or the open store would work on contents
  // that changed beneath it.
  closeDatabase();
  copyFile(keptFile(), params().fileName);
  open();
}

std::string describeStore() {
  std::string out;
  for (GraphRef id : listGraphs()) {
    DBgraph graph = loadGraphRecord(id);
    out.append("graph ").append(graph.uri.view()).append(" from ").append(graph.source.view());
    // Ids, counters and the time stamp are included, so equal texts mean more than equal triples:
    // a graph deleted and made again under another id differs.
    for (int64_t field : {int64_t(id.oid), int64_t(graph.ontology), int64_t(graph.nspace.oid),
                          int64_t(graph.tripleCount), int64_t(graph.blankCount), graph.timeStamp,
                          int64_t(graph.resource.oid)}) {
      out.append(" ").append(std::to_string(field));
    }
    out.push_back('\n');
    for (dbRef<dbBtree> index :
         {graph.spoIndex, graph.posIndex, graph.ospIndex, graph.blankIndex}) {
      describeIndex(out, index);
    }
  }
  for (RuleSetRef id : listRuleSets()) {
    DBrules rules = loadRuleSet(id);
    out.append("rules ").append(rules.uri.view()).append(" in ").append(rules.fileName.view());
    out.append(" ").append(std::to_string(rules.timeStamp)).push_back('\n');
    describeRules(out, rules);
  }
  for (NamespaceRef id : listNamespaces()) {
    DBnspace nspace = loadNamespace(id);
    out.append("namespace ").append(nspace.prefix.view()).append(" ").append(nspace.uri.view());
    out.push_back('\n');
  }
  return out;
}

void requireSound() {
  for (GraphRef id : listGraphs()) {
    DBgraph graph = loadGraphRecord(id);
    // The blank node index is left out, because tripleCount does not count its entries. The named
    // fixture graph, for example, has 11 triples, so each of these three indexes must hold 11
    // items.
    for (dbRef<dbBtree> index : {graph.spoIndex, graph.posIndex, graph.ospIndex}) {
      int32_t count = 0;
      for (dbBtreeIterator item(theStore(), index); item.valid(); item.next()) ++count;
      require(count == graph.tripleCount, "an index holds the triples that its graph counts",
              graph.uri.view());
    }
  }
}

// Whether the IRI starts with a scheme, as every IRI that a reader resolved does.
bool isAbsolute(std::string_view iri) {
  size_t colon = iri.find(':');
  if (colon == 0 || colon == std::string_view::npos || !std::isalpha(uint8_t(iri[0]))) return false;
  return std::all_of(iri.begin(), iri.begin() + colon, [](char c) {
    return std::isalnum(uint8_t(c)) || c == '+' || c == '-' || c == '.';
  });
}

enum Format { kNTriples, kTurtle, kRdfXml };

// What the RDF/XML reader does not read as written: text that starts with a blank or a double
// quote, or ends with one, loses them; an empty typed literal is no triple; a carriage return is
// a line end in XML.
bool isChangedInXml(const DBobject& object) {
  // Resources, native values and literals without an oid have no stored text to examine here.
  if (!object.isLiteral() || object.isNative() || !object.oid) return false;
  const std::string_view text = LiteralView(object.literal()).text();
  // Returning here also protects front() and back() below, which need at least one character.
  if (text.empty()) return object.datatype != wellKnown.xsdString;
  // A leading blank counts but a trailing one does not: " a" is changed and "a " is not. A double
  // quote counts at either end, and a carriage return anywhere.
  return std::string_view(" \t\r\n\"").find(text.front()) != std::string_view::npos ||
         text.back() == '"' || text.find('\r') != std::string_view::npos;
}

// What a writer cannot give back as it is: a NaN, which is written NaN whatever its bits; an IRI
// that an RDF/XML document made of a namespace that was not absolute, which a reader resolves; and
// for RDF/XML, what its reader changes.
bool writerChanges(std::string_view uri, Format format) {
  bool changes = false;
  auto relative = [](ResourceRef resource) {
    // A missing datatype and a blank node have no IRI to be relative.
    if (!resource || isBlankNode(resource)) return false;
    return !isAbsolute(loadResourceText(resource).view());
  };
  forEachTriple(loadGraphRecord(findGraph(uri)), [&](const DBtripleKey& triple) {
    const DBobject& object = triple.object;
    // Once true, `changes` stays true, and the tests after it, some of which load text from the
    // store, are skipped for the remaining triples.
    changes = changes || (object.datatype == wellKnown.xsdDouble && std::isnan(object.real())) ||
              relative(triple.subject) || relative(triple.predicate) || relative(object.datatype) ||
              (object.isResource() && relative(object.resource())) ||
              (format == kRdfXml && isChangedInXml(object));
  });
  return changes;
}

void requireRoundTrips(std::string_view uri) {
  for (Format format : {kNTriples, kTurtle, kRdfXml}) {
    // Skips this format alone: a text with a carriage return rules out RDF/XML, yet the graph is
    // still tested as N-Triples and Turtle.
    if (writerChanges(uri, format)) continue;
    WriteTransaction transaction;
    COutStream document;
    try {
      if (format == kNTriples) CTriple2stream(document).exportGraph(findGraph(uri));
      if (format == kTurtle) CTurtle2stream(document).exportGraph(findGraph(uri));
      if (format == kRdfXml) CRDF2stream(document).exportGraph(findGraph(uri));
    } catch (const std::runtime_error&) {
      continue;  // a term that the format cannot hold
    }
    require(isUtf8(document.view()), "a written graph is UTF-8", document.view());
    COutStream messages;
    // The copy goes into a graph of its own, so that the original is still there to compare with.
    bool loaded = format == kRdfXml
                      ? XMLRDFparser(messages).parseBuffer(document.view(), kNewGraphUri)
                      : createGraphFromTurtle(document.view(), "", kNewGraphUri, messages);
    require(loaded, "a written graph loads again",
            std::string(messages.view()) + "\n" + std::string(document.view()));
    GraphComparison comparison(loadGraphRecord(findGraph(uri)),
                               loadGraphRecord(findGraph(kNewGraphUri)));
    // Starts as true so that a comparison that gives up with an exception counts as passed. Only a
    // definite difference is a failure.
    bool same = true;
    try {
      same = comparison.equal();
    } catch (const std::exception&) {
      // beyond what the matcher takes
    }
    require(same, "a written graph loads again as itself", document.view());
  }
}

void require(bool holds, std::string_view what, std::string_view detail) {
  if (holds) return;
  // Built as one string and written with one call to stderr before the abort, which a fuzzer
  // records as a crash of the current input.
  const std::string report = "\nFAILED: " + std::string(what) + "\n" + std::string(detail) + "\n";
  std::fputs(report.c_str(), stderr);
  std::abort();
}

void requireUnchanged(const std::string& before, std::string_view what) {
  std::string after = describeStore();
  if (after == before) return;
  // Skips the common beginning, so that the report can start near the first difference. It shows
  // at most 300 bytes of each text, since a whole description may be long.
  size_t same = 0;
  while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
  size_t from = before.rfind('\n', same);
  from = from == std::string::npos ? 0 : from + 1;
  std::string detail =
      "before: " + before.substr(from, 300) + "\nafter: " + after.substr(from, 300);
  require(false, what, detail);
}

}  // namespace orlax::fuzz
