/*
 * Checks the text that the writers produce. Graphs and rules are loaded from Turtle by the shared
 * fixture, exported from the store and compared; query results are handed over as terms. Each load
 * replaces what the one before it left, so a table row does not depend on the rows above it. RDF#
 * and XSD# are short marks that expanded() turns into the two long namespaces, in the input as
 * well as in the expected text.
 */
#include <vector>

#include "formats/writers/rdfxml_writer.h"
#include "formats/writers/result_writers.h"
#include "formats/writers/rule_writer.h"
#include "formats/xml_escape.h"
#include "store/model/blank_nodes.h"
#include "store/model/namespace_uris.h"
#include "tests/formats/turtle_store.h"

namespace orlax::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

// Spells out RDF# and XSD#, the two namespaces.
std::string expanded(std::string text) {
  for (const auto& [mark, space] : {std::pair{"RDF#", kRdfNamespace}, {"XSD#", kXsdNamespace}}) {
    // Each search starts from the front again and the loop ends because neither namespace contains
    // its own mark; 4 is the length of both marks.
    for (size_t at; (at = text.find(mark)) != text.npos;) text.replace(at, 4, space);
  }
  return text;
}

class Writers : public TurtleStore {
 protected:
  template <class Writer, class... Options>
  static std::string exported(Options... options) {
    COutStream out;
    Writer(out, options...).exportGraph(findGraph(kGraph));
    return out.text();
  }

  static std::string rules(RuleForm form) {
    COutStream out;
    writeRuleSet(out, ruleSet().rules, form);
    return out.text();
  }

  // A type, a property without a stored prefix, and a blank node.
  static void loadSample() {
    // ASSERT_EQ needs a function that returns void, and a failure leaves only this function, not
    // the test that called it.
    ASSERT_EQ(load("@prefix ex: <http://ex.test/> ."
                   "ex:s a <http://other.test/C> ; <http://v.test/#n> 5 . _:b ex:p ex:s ."),
              "");
  }
};

TEST_F(Writers, WritesObjectsInEachFormat) {
  // A double is written so that it reads back as the same value: 18014398509481982 needs all its
  // digits, while 1.801439850948199e+16 is enough for 18014398509481992. Turtle writes the double
  // 1 as 1e0, because a bare 1 would be an integer, but 3e-05 already has an exponent. -1e999
  // overflows to -INF, which is quoted. In XML text a lone ">" stays, but the one in "]]>" is
  // escaped. A character that a blank label cannot hold becomes its UTF-8 bytes in hex, so "a×"
  // turns into label--a_C3_97.
  const struct {
    std::string source, triples, turtle, xml;
  } cases[] = {
      {"-42", R"("-42"^^<XSD#integer>)", "-42", R"( rdf:datatype="&xsd;integer">-42</)"},
      {"1e0", R"("1"^^<XSD#double>)", "1e0", R"( rdf:datatype="&xsd;double">1</)"},
      {"1735516800.123e0", R"("1735516800.123"^^<XSD#double>)", "1735516800.123e0",
       R"(double">1735516800.123</)"},
      {"3e-5", R"("3e-05"^^<XSD#double>)", "3e-05", R"(double">3e-05</)"},
      {"18014398509481982e0", R"("18014398509481982"^^<XSD#double>)", "18014398509481982e0",
       R"(double">18014398509481982</)"},
      {"18014398509481992e0", R"("1.801439850948199e+16"^^<XSD#double>)", "1.801439850948199e+16",
       R"(double">1.801439850948199e+16</)"},
      {"36028797018963968e0", R"("3.602879701896397e+16"^^<XSD#double>)", "3.602879701896397e+16",
       R"(double">3.602879701896397e+16</)"},
      {"123456789012345680000e0", R"("1.2345678901234568e+20"^^<XSD#double>)",
       "1.2345678901234568e+20", R"(double">1.2345678901234568e+20</)"},
      {"-1e999", R"("-INF"^^<XSD#double>)", R"("-INF"^^xsd:double)", R"(double">-INF</)"},
      {R"("nan"^^<XSD#double>)", R"("NaN"^^<XSD#double>)", R"("NaN"^^xsd:double)", ">NaN</"},
      {"true", R"("true"^^<XSD#boolean>)", "true", R"(boolean">true</)"},
      {"1.50", R"("1.50"^^<XSD#decimal>)", "1.50", R"(decimal">1.50</)"},
      {R"(".5"^^<XSD#decimal>)", R"(".5"^^<XSD#decimal>)", R"(".5"^^xsd:decimal)", ">.5</"},
      {R"("1960-01-02"^^<XSD#dateTime>)", R"("1960-01-02T00:00:00Z"^^<XSD#dateTime>)",
       R"("1960-01-02T00:00:00Z"^^xsd:dateTime)", R"(dateTime">1960-01-02T00:00:00Z</)"},
      {R"("a\"\\\r\n\t<&>]]>"@en)", "\"a\\\"\\\\\\r\\n\t<&>]]>\"@en",
       "\"a\\\"\\\\\\r\\n\t<&>]]>\"@en", " xml:lang=\"en\">a\"\\&#13;\n\t&lt;&amp;>]]&gt;</"},
      {R"("v"^^ex:t)", R"("v"^^<http://ex.test/t>)", R"("v"^^ex:t)",
       R"( rdf:datatype="&ex;t">v</)"},
      {"ex:", "<http://ex.test/>", "ex:", R"( rdf:resource="&ex;"/>)"},
      {"<http://ex.test/a.b>", "<http://ex.test/a.b>", "<http://ex.test/a.b>", R"("&ex;a.b"/>)"},
      {R"(<x:a "b"\u003E&>)", R"(<x:a\u0020\u0022b\u0022\u003E&>)",
       R"(<x:a\u0020\u0022b\u0022\u003E&>)", R"( rdf:resource="x:a &quot;b&quot;>&amp;"/>)"},
      {"_:é1", "_:é1", "_:é1", R"( rdf:nodeID="é1"/>)"},
      {"_:a×", "_:label--a_C3_97", "_:label--a_C3_97", R"( rdf:nodeID="label--a_C3_97"/>)"},
  };
  for (const auto& [source, triples, turtle, xml] : cases) {
    ASSERT_EQ(load(expanded("@prefix ex: <http://ex.test/> . <x:s> ex:p " + source + " .")), "");
    EXPECT_EQ(exported<CTriple2stream>(),
              expanded("<x:s>  <http://ex.test/p>  " + triples + ".\n"));
    EXPECT_THAT(exported<CTurtle2stream>(), EndsWith("\n<x:s>  ex:p  " + turtle + " .\n"));
    EXPECT_THAT(exported<CRDF2stream>(1), HasSubstr(xml));
  }
}

TEST_F(Writers, WritesTurtleDocuments) {
  loadSample();
  // The v.test namespace has no prefix, and Turtle can write the URI in full, whereas RDF/XML has
  // to make one up, as an element needs a qualified name.
  EXPECT_EQ(exported<CTurtle2stream>(), expanded(R"(@prefix ex: <http://ex.test/> .
@prefix rdf: <RDF#> .
@prefix xsd: <XSD#> .

ex:s  a <http://other.test/C> ;
	<http://v.test/#n>  5 .
_:b  ex:p  ex:s .
)"));
  ASSERT_EQ(load(""), "");
  EXPECT_EQ(exported<CTurtle2stream>(), "\n");
}

TEST_F(Writers, WritesRdfXmlDocuments) {
  loadSample();
  EXPECT_EQ(exported<CRDF2stream>(0), expanded(R"(<?xml version="1.0" encoding="utf-8"?>
<rdf:RDF )"
                                               R"(
  xmlns:ex="http://ex.test/"
  xmlns:ns0="http://v.test/#"
  xmlns:rdf="RDF#"
  xmlns:xsd="XSD#">

<rdf:Description rdf:about="http://ex.test/s">
  <rdf:type rdf:resource="http://other.test/C"/>
  <ns0:n rdf:datatype="XSD#integer">5</ns0:n>
</rdf:Description>

<rdf:Description rdf:nodeID="b">
  <ex:p rdf:resource="http://ex.test/s"/>
</rdf:Description>
</rdf:RDF>

)"));
  // At 0 URIs are written in full; at 2 attributes use entities, and the integer's datatype is
  // left out. Entities also cover the namespaces of objects, so other.test takes ns0 and v.test
  // moves on to ns1.
  const std::string compact = exported<CRDF2stream>(2);
  EXPECT_THAT(compact, HasSubstr(expanded(R"(?>
<!DOCTYPE rdf:RDF [
	<!ENTITY rdf "RDF#" >
	<!ENTITY ex "http://ex.test/" >
	<!ENTITY ns0 "http://other.test/" >
	<!ENTITY ns1 "http://v.test/#" >
	<!ENTITY xsd "XSD#" >
	]>

<rdf:RDF )")));
  EXPECT_THAT(compact, HasSubstr(R"(<rdf:Description rdf:about="&ex;s">
  <rdf:type rdf:resource="&ns0;C"/>
  <ns1:n>5</ns1:n>
)"));
}

TEST_F(Writers, MakesPrefixesUniqueAndLegal) {
  // Clashes are settled in turn: a:/ keeps ex, b:/ gets ex1, and c:/, whose own ex1 is now taken,
  // gets ex11. "9 x" is no legal prefix, so e:/ gets ns0. f:/ keeps rdf in Turtle, but RDF/XML
  // needs that prefix for itself and uses rdf1.
  const std::pair<std::string_view, std::string_view> stored[] = {
      {"a:/", "ex"}, {"b:/", "ex"}, {"c:/", "ex1"}, {"d:/", ""}, {"e:/", "9 x"}, {"f:/", "rdf"}};
  for (const auto& [space, prefix] : stored) createNamespace(space, prefix);
  ASSERT_EQ(load("<a:/s> <b:/p> <c:/o> . <d:/abcd> <e:/p> <f:/o> ; <f:/p> <g:/o> ."), "");
  COutStream out;
  CTurtle2stream writer(out);
  // Prefixes have to be added before the export, which writes them at the top. Only one namespace
  // can have the empty prefix, so h:/ gets ns1.
  writer.addPrefix("", "g:/");
  writer.addPrefix("", "h:/");
  writer.exportGraph(findGraph(kGraph));
  EXPECT_THAT(out.text(), StartsWith("@prefix ex: <a:/> .\n@prefix ex1: <b:/> .\n"
                                     "@prefix ex11: <c:/> .\n@prefix bc: <d:/> .\n"
                                     "@prefix ns0: <e:/> .\n@prefix rdf: <f:/> .\n"
                                     "@prefix : <g:/> .\n@prefix ns1: <h:/> .\n\n"));
  EXPECT_THAT(exported<CRDF2stream>(), HasSubstr("xmlns:rdf1=\"f:/\""));
}

TEST_F(Writers, RefusesWhatAFormatCannotHold) {
  // Each row loads without an error, so it is the writer that refuses. A property needs a local
  // name that XML allows: "1" cannot begin one, and x:/p/ leaves it empty. RDF/XML keeps rdf:li
  // for list items. U+0008 and U+FFFF are not XML characters.
  const std::pair<std::string, std::string> cases[] = {
      {"<x:/1> 1", "RDF/XML cannot name the property <x:/1>"},
      {"<x:/p/> 1", "RDF/XML cannot name the property <x:/p/>"},
      {"<RDF#li> 1", "RDF/XML cannot name the property <RDF#li>"},
      {R"(<x:p> "\b")", "XML cannot hold the character U+0008"},
      {R"(<x:p> <x:\uFFFF>)", "XML cannot hold the character U+FFFF"},
      {"<x:p> \"caf\xE9\"", "XML cannot hold a text that is not UTF-8"},
  };
  for (const auto& [rest, message] : cases) {
    ASSERT_EQ(load(expanded("<x:s> " + rest + " .")), "");
    EXPECT_THAT([] { exported<CRDF2stream>(); },
                ThrowsMessage<std::runtime_error>(expanded(message)));
  }
  // An underscore does not belong in a language tag, so both text formats refuse en_US.
  ASSERT_EQ(load(R"(<x:s> <x:p> "v"@en_US .)"), "");
  EXPECT_THROW(exported<CTriple2stream>(), std::runtime_error);
  EXPECT_THROW(exported<CTurtle2stream>(), std::runtime_error);
}

TEST(XmlEscape, KeepsBlanksOfAttributesFromBeingNormalised) {
  // A parser turns raw tabs and line breaks in an attribute into blanks, so they are written as
  // character references; the blank itself can stay.
  EXPECT_EQ(xmlAttribute("\t\n\r \"é"), "&#9;&#10;&#13; &quot;é");
}

TEST_F(Writers, WritesRulesInBothForms) {
  // The negated atom is in the middle here but is written after the positive ones.
  ASSERT_EQ(loadRules("@prefix ex: <http://ex.test/> ."
                      "ex:p(?x, <x:c>) :- ex:q(?x, $y), not ex:r(?y, \"v\"@en), ex:q(?y, 5) ."
                      "{ ?s ?p ?o } => { ?o ?p ?s }"),
            "");
  const std::string head = expanded("@prefix ex: <http://ex.test/> .\n@prefix xsd: <XSD#> .\n\n");
  // A variable predicate has no place in the name(...) form, so this rule is braced in both
  // outputs.
  const std::string alwaysBraced = "{?s ?p ?o} => \n\t{?o ?p ?s}.\n\n";
  EXPECT_EQ(rules(RuleForm::kDatalog), head +
                                           "ex:p(?x,<x:c>) :- \n\tex:q(?x,?y),\n\tex:q(?y,5),\n" +
                                           "\tnot ex:r(?y,\"v\"@en).\n\n" + alwaysBraced);
  EXPECT_EQ(rules(RuleForm::kBraced),
            head + "{?x ex:q ?y.\n?y ex:q 5.\nnot ?y ex:r \"v\"@en} => \n\t{?x ex:p <x:c>}.\n\n" +
                alwaysBraced);
}

TEST_F(Writers, RuleTextReadsBackAsTheSameRules) {
  // The string constant holds a backslash followed by c, which must not read back as the \c
  // escape, and a NUL.
  for (const std::string_view constant :
       {"1e0", "0.1234567890123456e0", "-1e999", "1.50", "3000000000", R"("5"^^<XSD#decimal>)",
        R"("2001-02-03"^^<XSD#dateTime>)", R"("\\c\"\u0000"@en)", "ex:", "<x:/-a>", "false", "7"}) {
    const std::string atom = concat("ex:q(?x,", constant, ")");
    ASSERT_EQ(
        loadRules(expanded(concat("@prefix ex: <x:/> a(?x, ex:C) :- ", atom, ", not ", atom, "."))),
        "");
    // Taken before the loop, because each reload replaces the stored set; the second form is then
    // written from rules that were read back from the first.
    const DBrule original = ruleSet().rules.at(0);
    for (const RuleForm form : {RuleForm::kBraced, RuleForm::kDatalog}) {
      const std::string text = rules(form);
      ASSERT_EQ(loadRules(text), "") << text;
      EXPECT_TRUE(ruleSet().rules.at(0).equals(original)) << text;
    }
  }
}

TEST_F(Writers, WritesQueryResults) {
  // Three different nodes, all labelled b.
  DBgraph one = prepareGraph("x:one"), two = prepareGraph("x:two");
  const auto stored = [](ResourceRef id) { return ResultTerm::ofStored(DBobject::ofResource(id)); };
  // The writers must keep the nodes apart, as b, b-1 and b-2 in the order they appear.
  const ResultTerm first = stored(BlankNodeMaker(one).make("b")),
                   second = stored(BlankNodeMaker(two).make("b"));
  const ResultTerm iri = ResultTerm::ofIri("http://ex.test/new");
  const std::vector<ResultTriple> results = {
      {first, stored(wellKnown.rdfType), second},
      {first, ResultTerm::ofIri("x:p"), ResultTerm::ofStored(DBobject::ofDateTime(0))},
      {iri, iri, ResultTerm::ofBlank("b")},
      {iri, iri, ResultTerm::ofLiteral("<\"", "", "en")},
      {second, iri, ResultTerm::ofLiteral("v", "http://ex.test/t", "")},
  };
  const ResultTriples triples = [&](const ResultTripleVisitor& visit) {
    for (const ResultTriple& triple : results) visit(triple);
  };
  // Turtle lists all three prefixes, used or not, and makes up none, so x:p and the dateTime type
  // stay in full.
  const ResultPrefixes prefixes = {
      {"", "y:/"}, {"ns0", "http://ex.test/"}, {"r", expanded("RDF#")}};

  COutStream turtle, xml;
  writeResultsTurtle(turtle, prefixes, triples);
  EXPECT_EQ(turtle.view(), expanded(R"(@prefix ns0: <http://ex.test/> .
@prefix r: <RDF#> .
@prefix : <y:/> .


_:b  a _:b-1 ;
	<x:p> "1970-01-01T00:00:00Z"^^<XSD#dateTime> .
<http://ex.test/new> <http://ex.test/new> _:b-2 ;
	<http://ex.test/new> "<\""@en .
_:b-1  <http://ex.test/new> "v"^^ns0:t .
)"));
  // RDF/XML needs prefixes for its elements: x: gets ns1 because ns0 is already given, the RDF
  // namespace goes by rdf in place of r, and the unused y:/ is dropped.
  writeResultsRdfXml(xml, prefixes, triples);
  EXPECT_EQ(xml.view(), expanded(R"(<?xml version="1.0" encoding="utf-8"?>
<rdf:RDF )"
                                 R"(
  xmlns:ns0="http://ex.test/"
  xmlns:rdf="RDF#"
  xmlns:xsd="XSD#"
  xmlns:ns1="x:">


<rdf:Description rdf:nodeID="b">
  <rdf:type rdf:nodeID="b-1"/>
  <ns1:p rdf:datatype="XSD#dateTime">1970-01-01T00:00:00Z</ns1:p>
</rdf:Description>

<rdf:Description rdf:about="http://ex.test/new">   <ns0:new rdf:nodeID="b-2"/>
  <ns0:new xml:lang="en">&lt;"</ns0:new>
</rdf:Description>

<rdf:Description rdf:nodeID="b-1">
  <ns0:new rdf:datatype="http://ex.test/t">v</ns0:new>
</rdf:Description>
</rdf:RDF>
)"));
}

}  // namespace
}  // namespace orlax::test
