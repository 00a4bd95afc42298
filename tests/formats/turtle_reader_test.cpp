#include <vector>

#include "formats/vocabulary.h"
#include "store/model/namespace_uris.h"
#include "store/model/term_text.h"
#include "store/model/triples.h"
#include "tests/formats/turtle_store.h"

namespace orlax::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

const std::string kPrologue =
    "@prefix : <x:> . @prefix ex: <x:> . @prefix xsd: <http://www.w3.org/2001/XMLSchema#> . ";

// Without the namespaces that the tests use all the time.
std::string show(ResourceRef resource) {
  const ResourceView view(resource);
  if (view.isBlank()) return concat("_:", view.blankLabel());
  // The first namespace that fits is cut off, so x:s shows as "s", and ex: alone as an empty text.
  for (const std::string_view space : {std::string_view("x:"), kRdfNamespace, kXsdNamespace}) {
    if (view.text().starts_with(space)) return std::string(view.text().substr(space.size()));
  }
  return std::string(view.text());
}

// A literal is its type and its stored text, which no writer has escaped.
std::string show(const DBobject& term) {
  if (term.isResource()) return show(term.resource());
  if (term.isNative()) return concat(show(term.datatype), "(", nativeText(term), ")");
  const LiteralView literal(term.literal());
  return concat(show(term.datatype), "(", literal.text(), ")", literal.language());
}

class TurtleReader : public TurtleStore {
 protected:
  static std::vector<std::string> triples() {
    std::vector<std::string> lines;
    forEachTriple(graph(), [&](const DBtripleKey& triple) {
      lines.push_back(
          concat(show(triple.subject), " ", show(triple.predicate), " ", show(triple.object)));
    });
    return lines;
  }

  static std::string update(std::string_view text, bool retract) {
    COutStream messages;
    const bool updated = updateGraphFromTurtle(text, kGraph, messages, retract);
    EXPECT_EQ(updated, messages.empty());
    return messages.text();
  }

  // For calls that take a stream directly; load, loadRules and update each use one of their own.
  COutStream messages;
};

TEST_F(TurtleReader, ReadsObjects) {
  // Literals typed as integer or boolean become values, so "05" is 5 and "1" is true. -2147483648
  // still fits 32 bits, but 3000000000 is past 2147483647 and is kept as a decimal. Among the
  // escapes, \c0041 is A, \c before an x gives a quotation mark, the unknown \x stays as it is,
  // and two escaped surrogate halves join into one character.
  const std::pair<std::string, std::string> cases[] = {
      {"5", "integer(5)"},
      {"- 2147483648", "integer(-2147483648)"},
      {"3000000000", "decimal(3000000000)"},
      {"-3000000000", "decimal(-3000000000)"},
      {"-1.50", "decimal(-1.50)"},
      {"1.5e3", "double(1500)"},
      {"-2E-1", "double(-0.2)"},
      {"true", "boolean(true)"},
      {"false", "boolean(false)"},
      {R"("1"^^xsd:boolean)", "boolean(true)"},
      {R"("05"^^xsd:integer)", "integer(5)"},
      {R"("")", "string()"},
      {R"("""""")", "string()"},
      {R"("a # b"@EN-gb)", "string(a # b)en-gb"},
      {R"("a\tb"^^<\u0078:type>)", "type(a\tb)"},
      {"\"\"\"a \"b\" \"\"c\n\\\"\"\"\"", "string(a \"b\" \"\"c\n\")"},
      {R"("\t\n\r\b\f\"\'")", "string(\t\n\r\b\f\"')"},
      {R"("C:\\code\\")", R"(string(C:\code\))"},
      {R"("\\\"")", R"(string(\"))"},
      {R"("\x \c0041 \cx")", R"(string(\x A "x))"},
      {R"("\u00e9 \U0001F600 \uD83D\uDE00")", "string(é 😀 😀)"},
      {"ex:", ""},
      {":", ""},
      {"_under", "under"},
      {"ex:é-1_", "é-1_"},
      {"ex:1", "1"},
      {"_:b-1", "_:b-1"},
      {"<x:a b\\u00e9>", "a bé"},
      {"<>", "http://doc.test/dir/g"},
      {"<#me>", "http://doc.test/dir/g#me"},
      {"<../up>", "http://doc.test/up"},
      {"()", "nil"},
      {"[]", "_:genid1"},
  };
  for (const auto& [text, expected] : cases) {
    // The full stop follows the object directly, so "5." has to be read as an integer and an end
    // of statement.
    ASSERT_EQ(load(kPrologue + ":s :p " + text + "."), "") << text;
    EXPECT_THAT(triples(), ElementsAre("s p " + expected)) << text;
  }
}

TEST_F(TurtleReader, ReadsStatements) {
  // Nodes are numbered as their brackets open: the outer "[" is genid1 before the inner one is
  // genid2. A label that the document itself uses is not given out again, so after _:genid1 the
  // "[]" becomes genid2. A repeated triple is stored once, and the namespace <v#> is itself
  // resolved against @base.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"# nothing", {}},
      {":s a :C, :D ; :p :o .\r\n\f\t:s :p :o . # twice", {"s type C", "s type D", "s p o"}},
      {"[ :p [ :q :o ] ] :r :o .", {"_:genid1 p _:genid2", "_:genid2 q o", "_:genid1 r o"}},
      {R"(:s :p ("a\n" "b\n") .)",
       {"s p _:genid1", "_:genid1 first string(a\n)", "_:genid1 rest _:genid2",
        "_:genid2 first string(b\n)", "_:genid2 rest nil"}},
      {"(()) :p :o .", {"_:genid1 first nil", "_:genid1 rest nil", "_:genid1 p o"}},
      {"_:genid1 :p [] .", {"_:genid1 p _:genid2"}},
      {"@base <http://b.test/d/> . @prefix ex: <v#> . <s> ex:p <#f> .",
       {"http://b.test/d/s http://b.test/d/v#p http://b.test/d/#f"}},
  };
  for (const auto& [text, expected] : cases) {
    // The three bytes in front are the UTF-8 byte order mark, which the reader has to pass over.
    ASSERT_EQ(load("\xEF\xBB\xBF" + kPrologue + text), "") << text;
    EXPECT_THAT(triples(), UnorderedElementsAreArray(expected)) << text;
  }
}

// The faulty text is the second line of its document, and the messages quote it.
std::string fatal(std::string_view message, std::string_view line) {
  return concat("error al line: 2  ", message, "\n\"", line, "\"\n\n");
}
std::string skipped(std::string_view token, std::string_view line) {
  return concat("-- atline 2 Skipping unexpected ", token, "\n\"", line, "\"\n");
}

// One faulty text and its messages. `skips` are the tokens passed over with a message each, in
// order; `ending` is the error that stops the reading, empty when there are only skips. A skip
// alone is enough for the load to fail.
struct Refusal {
  std::string text;
  std::vector<std::string> skips;
  std::string ending;

  std::string messages() const {
    // Going through c_str ends the quoted line at the first NUL, as the messages do; the NUL cases
    // carry the suffix s so that the bytes after it reach the reader.
    const std::string_view line = text.c_str();
    std::string all;
    for (const std::string& token : skips) all += skipped(token, line);
    return ending.empty() ? all : all + fatal(ending, line);
  }
};

TEST_F(TurtleReader, RefusesFaultyDocumentsAndKeepsTheGraph) {
  const Refusal cases[] = {
      {":a :b :c", {}, " Expected '.', found <EOF>"},
      {":a :b :c . ex:d", {}, " Expected uri, found <EOF>"},
      {":a :b :c . cut", {"name"}, ""},
      {":a :b :c ; .", {}, " Expected uri, found '.'"},
      {":a :b :c :d :e :f .", {}, " Expected '.', found qualified name"},
      {":a :b [ :c :d .", {}, " Expected ']', found '.'"},
      {":a :b ( :c .", {}, " Expected ')', found '.'"},
      {":a :b \"x\"^:t .", {}, " Expected '^', found qualified name"},
      {":a :b - .", {}, " Expected integer, found '.'"},
      {"_:1 :b :c .", {}, " Expected name, found integer"},
      {"@prefix <x:> .", {}, " Expected prefixName, found uri"},
      {":a :b \"open", {}, " Expected '.', found <EOF>"},
      {":a :b :c . ! \x7F :d :e :f .", {"'!'", "<DEL>"}, ""},
      {":a :b +5 .", {"'+'"}, ""},
      {":a :b $1 .", {"'?'"}, ""},
      {":a :b :c . \0 :d :e :f ."s, {"<NUL>"}, ""},
      {":a :b :c . # \0"s, {"<NUL>"}, ""},
      {":a :b 'c' .", {"'''"}, "SEMANTIC ERROR: invalid literal"},
      {":a is :c .", {}, "SEMANTIC ERROR: invalid predicate"},
      {"zz:a :b :c .", {}, "SEMANTIC ERROR: unknown prefix"},
      {R"(:a :b <a\b> .)", {}, "SEMANTIC ERROR: unicode character expected"},
      {R"(:a :b "\u12" .)", {}, "SEMANTIC ERROR: unicode character expected"},
      {":a :b " + std::string(300, '('), {}, "SEMANTIC ERROR: nesting too deep"},
  };
  // This triple has to survive each case, even one such as ":a :b :c . ex:d" that has a whole
  // statement before the fault.
  ASSERT_EQ(load("<x:s> <x:p> <x:o> ."), "");
  for (const Refusal& refusal : cases) {
    EXPECT_EQ(load(kPrologue + "\n" + refusal.text), refusal.messages());
    EXPECT_FALSE(theStore().isModified()) << refusal.text;
    EXPECT_THAT(triples(), ElementsAre("s p o")) << refusal.text;
  }

  EXPECT_EQ(load("@base <up> ."), "error al line: 1  xml:base error 'Relative URI'\n");
  EXPECT_THAT(load("<x:" + std::string(3000, 'k') + "> <p> <o> ."), HasSubstr("error al line: 1"));
  EXPECT_THAT(load(std::string(100000, '!')), EndsWith("error al line: 1  too many errors\n"));
  EXPECT_THAT(triples(), ElementsAre("s p o"));
}

TEST_F(TurtleReader, NamesTheLineOfTheFault) {
  EXPECT_EQ(load("<s> <p> \"\"\"one\ntwo\"\"\" ; is <o> .\n"),
            fatal("SEMANTIC ERROR: invalid predicate", "two\"\"\" ; is <o> ."));
  // An unclosed "<" is reported at the line where it stands, though what was found is the end of
  // the text.
  EXPECT_EQ(load("\n<s> <p> <never\nclosed .\n"),
            fatal(" Expected '.', found <EOF>", "<s> <p> <never"));
}

TEST_F(TurtleReader, AddsAndRetracts) {
  // An update does not create the graph, so it fails until the load below.
  EXPECT_EQ(update("", false), concat("unknown graph: ", kGraph, "\n"));
  ASSERT_EQ(load(kPrologue + R"(:s :p "text", 1.5, _:b, [] .)"), "");
  ASSERT_EQ(update(kPrologue + "<#new> :p [] .", false), "");

  // Only the last two name anything that the graph has.
  EXPECT_EQ(update(kPrologue + R"(:s :p "text"^^:unknown, :unknown, [], (1), 1.5, _:b .)", true),
            "");
  EXPECT_THAT(triples(), UnorderedElementsAre("s p string(text)", "s p _:genid1",
                                              "http://doc.test/dir/g#new p _:genid3"));
  // Four were loaded, one added and two retracted.
  EXPECT_EQ(graph().tripleCount, 3);
  // Looking up terms to retract must not add them to the store.
  EXPECT_FALSE(findResource("x:unknown"));
  EXPECT_THAT(update("zz:s <p> <o> .", true), HasSubstr("unknown prefix"));
}

TEST_F(TurtleReader, ImportsFilesWithTheTimingReport) {
  const auto import = [&](const std::string& file, std::string_view uri = kGraph) {
    messages.clear();
    return importTurtleFile(file, uri, messages, /*timing=*/true, /*ontology=*/true);
  };
  // The second 2 is a duplicate, so two triples are counted. In the patterns a dot takes the place
  // of the seconds, which can vary.
  const std::string good = scratch.write("good.ttl", "<s> <p> 1, 2, 2 .");
  EXPECT_TRUE(import(good));
  EXPECT_THAT(messages.text(),
              MatchesRegex("\tcreation = . sec\n\tparsing = . sec\n\tindexing = . sec\n"
                           "\tcommit = . sec\n\tall = . sec\nSUCCESS: 2 triples inserted\n"));
  EXPECT_TRUE(graph().ontology);
  EXPECT_EQ(graph().source, good);

  // A failed parse is followed by a rollback in place of indexing and commit, and the times are
  // still reported.
  EXPECT_FALSE(import(scratch.write("bad.ttl", "<s> <p>")));
  EXPECT_THAT(messages.text(),
              MatchesRegex("error al line: 1 .*\n\n\tcreation = . sec\n\tparsing = . sec\n"
                           "\trollback = . sec\n\tall = . sec\nFAILED: \\(rollback\\)\n"));
  for (const std::string& file : {scratch.path("missing"), scratch.path("")}) {
    EXPECT_FALSE(import(file));
    EXPECT_EQ(messages.view(), "error in opening: " + file + "error opening file: " + file + "\n");
  }
  // An empty file is refused here, although importRuleSetFromFile takes one as an empty rule set.
  EXPECT_FALSE(import(scratch.write("empty.ttl", "")));
  EXPECT_EQ(messages.view(), "error opening file: " + scratch.path("empty.ttl") + "\n");
  EXPECT_FALSE(import(good, ""));
  EXPECT_EQ(messages.view(), "URI of graph no specified\n");
  EXPECT_EQ(graph().tripleCount, 2);
}

TEST_F(TurtleReader, ReadsRulesOfBothForms) {
  ASSERT_EQ(loadRules(kPrologue + ":p(?x, $y) :- :q($x, ?z), not a(?z, 5) ."
                                  "@prefix o: <x:> { o:s ?p ?o . ?o :q \"v\" } => { ?o ?p o:s }"),
            "");
  const DBrules set = ruleSet();
  // A slot is the variable's place in variableNames, or -1 for a constant.
  const auto slots = [](const DBatom& atom) {
    return std::vector{atom.subjectSlot, atom.predicateSlot, atom.objectSlot, int(atom.access)};
  };
  EXPECT_TRUE(set.withNegation);
  ASSERT_EQ(set.rules.size(), 2);
  const DBrule &datalog = set.rules[0], &braced = set.rules[1];
  // Names are numbered by first use in the text: the datalog form starts with the head, the braced
  // form with the body. "?x" and "$x" are the same variable, slot 0 here.
  EXPECT_THAT(datalog.variableNames, ElementsAre("x", "y", "z"));
  EXPECT_THAT(slots(datalog.head), ElementsAre(0, -1, 1, 0));
  EXPECT_THAT(slots(datalog.body.at(0)), ElementsAre(0, -1, 2, 4));
  EXPECT_THAT(slots(datalog.negated.at(0)), ElementsAre(2, -1, -1, 5));
  // The word a means rdf:type; the subject is a variable, so its place in the key is empty.
  EXPECT_EQ(datalog.negated[0].key, (DBtripleKey{{}, wellKnown.rdfType, DBobject::ofInteger(5)}));
  EXPECT_THAT(braced.variableNames, ElementsAre("p", "o"));
  EXPECT_THAT(slots(braced.body.at(0)), ElementsAre(-1, 0, 1, 2));
  EXPECT_EQ(show(braced.body.at(1).key.object), "string(v)");
  EXPECT_EQ(show(braced.head.key.object), "s");

  // A second text replaces the first, under a relative URI too.
  ASSERT_TRUE(createRuleSetFromText("<p>(?a,?b) :- <q>(?a,?b).", messages, "r"));
  ASSERT_TRUE(importRuleSetFromFile(scratch.write("empty", ""), messages, "r"));
  EXPECT_TRUE(loadRuleSet(findRuleSet(concat(kBaseUri, "r"))).rules.empty());
  // The rules that named it are gone, but the resource stays.
  EXPECT_TRUE(findResource(concat(kBaseUri, "p")));
}

TEST_F(TurtleReader, RefusesFaultyRulesAndKeepsTheSet) {
  const std::string noGraph = "SEMANTIC ERROR: blank node or collection in a rule";
  // The braced form takes one atom in its head and no full stop before the closing brace. A body
  // that opens with "not" has that word skipped, which is enough to fail the load. Blank nodes and
  // lists are refused in either form.
  const Refusal cases[] = {
      {"{ ?a :p ?b . } => { ?a :q ?b }", {}, " Expected variable, found '}'"},
      {"{ ?a :p ?b } => { ?a :q ?b . ?b :q ?a }", {}, " Expected '}', found '.'"},
      {"{ ?a a ?b } => { ?a :q ?b }", {}, " Expected variable, found name"},
      {"{ not ?a :p ?b } => { ?a :q ?b }", {"not"}, ""},
      {":p(?a, ?b) .", {}, " Expected :-, found '.'"},
      {":p(?a, ?b) :- :q(?a, ?b)", {}, " Expected '.', found <EOF>"},
      {":p(?a, ?b) :- :q(?a, ?b) . ex:cut", {}, " Expected '(', found <EOF>"},
      {"@prefix cut: <x:", {}, "SEMANTIC ERROR: unterminated uri"},
      {":p(?a, []) :- :q(?a, ?b) .", {}, noGraph},
      {"{ _:b :p ?a } => { ?a :q (1) }", {}, noGraph},
  };
  ASSERT_EQ(loadRules("<p>(?a,?b) :- <q>(?a,?b)."), "");
  for (const Refusal& refusal : cases) {
    EXPECT_EQ(loadRules(kPrologue + "\n" + refusal.text), refusal.messages());
    EXPECT_FALSE(theStore().isModified()) << refusal.text;
  }
  EXPECT_FALSE(importRuleSetFromFile("/no/such/file", messages, kRules));
  EXPECT_EQ(messages.view(), "error in opening: /no/such/file");
  EXPECT_EQ(ruleSet().rules.size(), 1);
}

TEST_F(TurtleReader, InstallsTheDefaultRulesOnce) {
  const std::string uri = concat(kBaseUri, "rdfs/");
  installStandardVocabulary();
  EXPECT_FALSE(theStore().isModified());
  EXPECT_EQ(loadRuleSet(findRuleSet(uri)).rules.size(), 4);

  // A default set that has been emptied stays empty: installing again does not refill a set that
  // exists.
  ASSERT_TRUE(createRuleSetFromText("", messages, uri));
  installStandardVocabulary();
  EXPECT_TRUE(loadRuleSet(findRuleSet(uri)).rules.empty());
}

}  // namespace
}  // namespace orlax::test
