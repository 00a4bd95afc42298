#include <gmock/gmock.h>

#include <lua.hpp>
#include <string>

#include "tests/frontends/c_store.h"

namespace orlax::test {
namespace {

using testing::HasSubstr;
using CInterface = CStore;

TEST_F(CInterface, GivesACellOfEachType) {
  ASSERT_EQ(exec(R"(rdf.graph.add('http://test/', [[
    @prefix xsd: <http://www.w3.org/2001/XMLSchema#> .
    _:x <p0> <c> ; <p1> "plain" ; <p2> "tagged"@en ; <p3> -7 ; <p4> 1.5e0 ; <p5> true ;
        <p6> "1969-12-31T23:59:59Z"^^xsd:dateTime ; <p7> 1.50 ; <p8> "other"^^<type> . ]]))"),
            "");
  // Sorting by ?none, which has no value here, must give the same single row as no sorting.
  for (const std::string order : {"", "ORDER BY ?s ?none"}) {
    const std::string query =
        "SELECT * { ?s <p0> ?a ; <p1> ?b ; <p2> ?c ; <p3> ?d ; <p4> ?e ; <p5> ?f ; <p6> ?g ;"
        "<p7> ?h ; <p8> ?i OPTIONAL { ?s <p9> ?none } } " +
        order;
    const QueryResult result(query.c_str());
    ASSERT_STREQ(result.failure, nullptr);
    ASSERT_EQ(result.rows, 1);
    // Columns follow the order in which the query first names its variables: ?s is 0, ?a to ?i are
    // 1 to 9, and ?none is 10.
    ASSERT_EQ(result.cols, 11);
    // A null `type` passes only if the cell's type is null too, which is how IRIs and blank nodes
    // are told from literals.
    const auto valueOf = [&](int column, const char* type) {
      EXPECT_STREQ(result.cells[column].type, type);
      return result.cells[column].value;
    };
    EXPECT_STREQ(valueOf(0, nullptr).string.text, "_:x");
    EXPECT_STREQ(valueOf(1, nullptr).string.text, "http://test/c");
    EXPECT_STREQ(valueOf(2, "xsd:string").string.language, nullptr);
    EXPECT_STREQ(valueOf(3, "xsd:string").string.text, "tagged");
    EXPECT_STREQ(valueOf(3, "xsd:string").string.language, "en");
    EXPECT_EQ(valueOf(4, "xsd:integer").integer, -7);
    EXPECT_EQ(valueOf(5, "xsd:double").real, 1.5);
    EXPECT_EQ(valueOf(6, "xsd:boolean").boolean, 1);
    // One second before the start of 1970 is -1, so the value counts seconds and can be negative.
    EXPECT_EQ(valueOf(7, "xsd:dateTime").dateTime, -1);
    // A decimal comes as text, which keeps the last zero of 1.50.
    EXPECT_STREQ(valueOf(8, "xsd:decimal").string.text, "1.50");
    EXPECT_STREQ(valueOf(9, "http://test/type").string.text, "other");
    // An unbound cell is zero in all its bytes, so the whole struct is compared and not one field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.cells + 10), sizeof(OrlaxDBcell)),
              std::string(sizeof(OrlaxDBcell), '\0'));
  }
}

TEST_F(CInterface, CellsComeRowByRowAndOutliveTheStore) {
  ASSERT_STREQ(OrlaxDB_update("INSERT DATA { <a> <b> 1, 2, 3 }"), nullptr);
  for (const char* query : {"ASK { ?s ?p ?o }", "CONSTRUCT { ?s ?p ?o } { ?s ?p ?o }"}) {
    const QueryResult none(query);
    // QueryResult sets rows to -1 beforehand, so 0 shows that the call wrote it, although three
    // triples match.
    EXPECT_TRUE(!none.failure && !none.cells && none.rows == 0) << query;
  }
  const QueryResult described("DESCRIBE <a>");
  EXPECT_TRUE(described.rows == 3 && described.cols == 3);

  const QueryResult result("SELECT ?s ?o { ?s <b> ?o } ORDER BY ?o");
  ASSERT_TRUE(result.rows == 3 && result.cols == 2);
  // Closing before the cells are read is the point: they must not depend on the open store.
  ASSERT_STREQ(OrlaxDB_close(), nullptr);
  // With two columns, cell 5 is row 2, column 1, the largest ?o.
  EXPECT_EQ(result.cells[5].value.integer, 3);
  EXPECT_STREQ(result.cells[0].value.string.text, "http://test/a");
  // Compares pointers, not characters: rows 0 and 2 share one copy of the text.
  EXPECT_EQ(result.cells[0].value.string.text, result.cells[4].value.string.text);
  OrlaxDB_freeMem();
}

TEST_F(CInterface, AMessageIsThatOfOneCall) {
  EXPECT_EQ(exec("print('earlier')"), "earlier\n");
  const std::string first = QueryResult("SELECT").failure;
  EXPECT_THAT(first, testing::StartsWith("ERROR: "));
  // The insert succeeds before the drop fails, so the last query of this test finds 0 rows only if
  // the whole request was undone.
  EXPECT_THAT(OrlaxDB_update("INSERT DATA { <a> <b> 1 } DROP GRAPH <none>"),
              testing::AllOf(HasSubstr("dont exists"), testing::Not(HasSubstr(first))));
  const QueryResult again("SELECT");
  EXPECT_EQ(again.failure, first);
  EXPECT_TRUE(!again.cells && again.rows == 0 && again.cols == 0);
  EXPECT_EQ(QueryResult("SELECT * { ?s ?p ?o }").rows, 0);
}

TEST_F(CInterface, RefusesMisuseAndAClosedStore) {
  int count = 0;
  EXPECT_STREQ(OrlaxDB_sparql("ASK {}", nullptr, &count, &count), "invalid API use");
  EXPECT_STREQ(OrlaxDB_update(nullptr), "invalid API use");
  // Succeeds without a uri because the store is already open; the same omission fails below, once
  // it is closed.
  EXPECT_STREQ(OrlaxDB_open("file = 'ignored while open'"), nullptr);
  EXPECT_STREQ(OrlaxDB_close(), nullptr);
  EXPECT_STREQ(OrlaxDB_close(), "database closed");
  EXPECT_STREQ(OrlaxDB_update("CLEAR"), "database closed");
  EXPECT_STREQ(QueryResult("ASK {}").failure, "database closed");
  EXPECT_THAT(OrlaxDB_open("file = 'x'"), HasSubstr("expected string field uri"));
  EXPECT_EQ(tstore_close(), 0);
  EXPECT_STREQ(tstore_version(), "0.93.2");
}

TEST_F(CInterface, ADocumentThatIsRefusedPrintsNothing) {
  // Lua turns \255 into a single byte, which is not valid UTF-8. The store accepts it, and only
  // the export refuses it.
  ASSERT_EQ(exec(R"(rdf.graph.add('http://test/', '<a> <b> "\255" .'))"), "");
  // The message of the error alone, with its place.
  EXPECT_THAT(
      exec("rdf.sparql('CONSTRUCT { ?s ?p ?o } { ?s ?p ?o }', 'print', {format = 'turtle'})"),
      testing::MatchesRegex(R"(\[string .*\]:1: Turtle cannot hold a text that is not UTF-8)"));
}

TEST_F(CInterface, ExecReturnsWhatWasPrintedAndKeepsNothing) {
  EXPECT_EQ(exec("x = 1 print(x, nil, 'a') return 1, 2"), "1\tnil\ta\n");
  // The global x outlives the first call, and the text printed before an error is kept. Level 0
  // leaves the place out of the message.
  EXPECT_EQ(exec("print(x) error('then failed', 0)"), "1\nthen failed");
  EXPECT_EQ(exec("error({})"), "(error object is a table value)");
  EXPECT_THAT(exec("print(setmetatable({}, {__tostring = function() return {} end}))"),
              HasSubstr("'tostring' must return a string to 'print'"));
  EXPECT_EQ(lua_gettop(OrlaxDB_lua_State()), 0);
}

}  // namespace
}  // namespace orlax::test
