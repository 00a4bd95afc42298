/*
 * Carries a query from text to results: execute() parses and compiles it, then either lists the
 * program or runs it into rows_. The accessors and writers read what that run left behind, so they
 * come after execute(). Constructed triples come from a ResultGraph that is built from the
 * finished rows on first use and then kept.
 */
#include "query/interpreter.h"

#include <iterator>
#include <memory>

#include "query/compile/query_compiler.h"
#include "query/rules/tabling_context.h"
#include "query/syntax/query_parser.h"
#include "query/syntax/token_reader.h"
#include "query/vm/describe.h"
#include "query/vm/explain.h"
#include "query/vm/listing.h"
#include "query/vm/machine.h"
#include "store/model/store.h"
#include "store/support/error_text.h"

namespace orlax {
namespace {

constexpr std::string_view kDescribeColumns[] = {"subject", "predicate", "object"};

}  // namespace

bool CSPARQLinterpret::execute(std::string_view text) {
  return attempt([this, &text] {
    parseQuery(text, messages_, query_);
    query_.dataset.applyDefaultGraph();
    std::unique_ptr<TripleDeriver> deriver;
    if (!query_.dataset.ruleSets().empty()) {
      deriver = std::make_unique<CTablingContext>(query_.dataset.ruleSets());
    }
    Program program = compileQuery(query_, deriver.get());
    if (explain_) {
      dumpCode(messages_, program, query_.variables);
    } else {
      run(program, deriver.get());
    }
  });
}

bool CSPARQLinterpret::attempt(const std::function<void()>& work) {
  try {
    query_.prologue.setBase(theStore().root.baseUri);
    work();
    return true;
  } catch (const dbException&) {
    // Caught first, or the catch-all below would turn an error of the store into a fault of the
    // query.
    throw;
  } catch (const ReportedError&) {
    return false;
  } catch (...) {
    messages_ << "ERROR: " << currentErrorText();
    messages_.endLine();
    return false;
  }
}

void CSPARQLinterpret::run(const Program& program, TripleDeriver* deriver) {
  // An absent limit does not equal 0, so this is LIMIT 0 alone; an ASK then keeps its initial
  // answer of false.
  if (query_.limit == 0U) return;
  VirtualMachine machine(program, query_, deriver, rows_);
  if (form() == QueryForm::kAsk) {
    machine.runProgram(0, 1);
    askAnswer_ = rows_.count() > 0;
    rows_.select({});
    return;
  }

  // OFFSET 10 LIMIT 5 needs 15 rows, and the cut at the end keeps 15 - 10 = 5 of them. An ordered
  // query cannot stop at 15 solutions, as the last one found may sort first.
  size_t needed = query_.limit ? size_t(query_.offset) + *query_.limit : SIZE_MAX;
  machine.runProgram(0, isOrdered() ? SIZE_MAX : needed, needed);
  rows_.moveSetToRows();
  if (form() == QueryForm::kDescribe) expandDescribe(query_, rows_);
  rows_.applyOffsetLimit(query_.offset, needed - query_.offset);
}

bool CSPARQLinterpret::isOrdered() const {
  return !query_.orderBy.empty() && form() != QueryForm::kConstruct;
}

size_t CSPARQLinterpret::columnCount() const {
  return form() == QueryForm::kDescribe ? std::size(kDescribeColumns) : query_.projection.size();
}

std::string_view CSPARQLinterpret::columnName(size_t column) const {
  if (form() == QueryForm::kDescribe) return kDescribeColumns[column];
  return query_.variables.name(query_.projection[column]);
}

void CSPARQLinterpret::writeResultsText(COutStream& out) {
  if (form() == QueryForm::kConstruct) {
    listTriples(out, graph());
  } else if (form() == QueryForm::kSelect && isOrdered()) {
    listSortedRows(out, rows_);
  } else {
    listRows(out, rows_);
  }
}

void CSPARQLinterpret::writeResultsTurtle(COutStream& out) {
  // Qualified because the member of the same name would hide the free function.
  orlax::writeResultsTurtle(out, query_.prologue.prefixes(), triples());
}

void CSPARQLinterpret::writeResultsRdfXml(COutStream& out) {
  orlax::writeResultsRdfXml(out, query_.prologue.prefixes(), triples());
}

ResultGraph& CSPARQLinterpret::graph() {
  if (!graph_) graph_.emplace(query_, rows_);
  return *graph_;
}

ResultTriples CSPARQLinterpret::triples() {
  return [this](const ResultTripleVisitor& visit) {
    // Each walk starts again at the first triple. The returned function holds `this`, so the
    // interpreter must outlive it.
    size_t position = 0;
    while (const ConstructedTriple* triple = nextTriple(position)) visit(*triple);
  };
}

}  // namespace orlax
