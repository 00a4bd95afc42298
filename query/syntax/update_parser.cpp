/*
 * Turns the text of an update into SUpdate_t records, one for each operation, choosing a method by
 * the operation's first keyword. That method fills in the kind, the graphs and the templates, and
 * parseTarget() checks a graph against the store at the moment its IRI is read. Awaiting objects
 * state, for as long as their block lasts, which tokens may come next, so where a block ends is
 * part of the grammar.
 */
#include "query/syntax/update_parser.h"

#include "store/model/store.h"
#include "store/support/text.h"

namespace orlax {

using Kind = SUpdate_t::Kind;

UpdateParser::UpdateParser(std::string_view text, COutStream& messages, Query& request,
                           bool graphsMustExist)
    : SparqlParser(text, messages, request.prologue, request.variables),
      graphsMustExist_(graphsMustExist) {
  Awaiting awaiting(*this, kStartsOperation);
  parsePrologue();
}

std::unique_ptr<SUpdate_t> UpdateParser::parseOperation() {
  Awaiting awaiting(*this, kStartsOperation);
  expectAwaited();
  if (peek() == token::kEnd) return nullptr;

  auto operation = std::make_unique<SUpdate_t>();
  int keyword = peek();
  take();
  switch (keyword) {
    case token::kInsert:
    case token::kDelete:
      parseInsertOrDelete(*operation, keyword == token::kInsert);
      break;
    case token::kModify:
      parseModify(*operation);
      break;
    case token::kLoad:
      parseLoad(*operation);
      break;
    case token::kClear:
      parseClear(*operation);
      break;
    default:
      // DROP and CREATE are what is left of kStartsOperation once the cases above are taken.
      parseDropOrCreate(*operation, keyword == token::kDrop ? Kind::kDrop : Kind::kCreate);
  }
  // An operation that names no graph means the default one. The list is thus not empty afterwards,
  // and CSPARQLupdate can rely on graphs.front().
  if (operation->graphs.empty()) operation->graphs.emplace_back(theStore().root.baseUri);
  return operation;
}

// The word before a target is optional and may recur: INSERT INTO with two IRIs in a row gives two
// graphs. With DATA there can be no WHERE, so '{' is awaited in its place.
void UpdateParser::parseInsertOrDelete(SUpdate_t& operation, bool inserts) {
  bool isData = accept(token::kData);
  if (inserts) {
    operation.kind = isData ? Kind::kInsertData : Kind::kInsert;
  } else {
    operation.kind = isData ? Kind::kDeleteData : Kind::kDelete;
  }
  {
    static constexpr TokenSet kAwaitedByData = {'{'};
    Awaiting awaiting(*this, isData ? kAwaitedByData : kStartsWhere);
    while (accept(inserts ? token::kInto : token::kFrom) || at(kStartsIri)) parseTarget(operation);
    parseConstructTemplate(inserts ? operation.insertTemplate : operation.deleteTemplate);
  }
  // Comes after the block, so that the set awaited there no longer applies once the template has
  // been read.
  if (!isData) parseOptionalWhere(operation);
}

void UpdateParser::parseModify(SUpdate_t& operation) {
  operation.kind = Kind::kModify;
  {
    Awaiting awaiting(*this, kStartsWhere);
    while (accept(token::kGraph)) parseTarget(operation);
    expect(token::kDelete);
    parseConstructTemplate(operation.deleteTemplate);
    expect(token::kInsert);
    parseConstructTemplate(operation.insertTemplate);
  }
  parseOptionalWhere(operation);
}

void UpdateParser::parseLoad(SUpdate_t& operation) {
  operation.kind = Kind::kLoad;
  {
    static constexpr TokenSet kAwaited = {token::kInto};
    Awaiting awaiting(*this, kAwaited);
    do {
      operation.sources.push_back(parseIriText());
    } while (at(kStartsIri));
  }
  // INTO takes a single graph, while several sources may stand before it.
  if (accept(token::kInto)) return parseTarget(operation);
  expectAwaited();
}

void UpdateParser::parseClear(SUpdate_t& operation) {
  operation.kind = Kind::kClear;
  // The IRI is not checked as parseTarget() would do: an unknown graph is no error here, and
  // CSPARQLupdate::clear() passes over it.
  if (!accept(token::kGraph)) return expectAwaited();
  operation.graphs.push_back(parseIriText());
}

void UpdateParser::parseDropOrCreate(SUpdate_t& operation, Kind kind) {
  Awaiting awaiting(*this, kStartsIri);
  operation.kind = kind;
  operation.silent = accept(token::kSilent);
  expect(token::kGraph);
  operation.graphs.push_back(parseIriText());
}

void UpdateParser::parseTarget(SUpdate_t& operation) {
  const mystring& iri = operation.graphs.emplace_back(parseIriText());
  if (graphsMustExist_ && !findGraph(iri)) semanticError(concat("unknown graph: ", iri));
}

void UpdateParser::parseOptionalWhere(SUpdate_t& operation) {
  if (at(kStartsWhere)) return parseWhereClause(operation.where);
  expectAwaited();
}

}  // namespace orlax
