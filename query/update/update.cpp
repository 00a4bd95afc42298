/*
 * Runs a request operation by operation: execute() has the parser read one, perform() carries it
 * out, and startAfresh() resets the query before the next is read. Plain data goes straight to a
 * TemplateWriter; templates that need solutions are compiled, run on the virtual machine and
 * written from its change lists. Graph records are shared through graphs_, so a later operation
 * sees the counts left by an earlier one. In explain mode the compiled operations are only listed.
 */
#include "query/update/update.h"

#include <map>

#include "query/syntax/update_parser.h"
#include "query/update/template_writer.h"
#include "query/vm/explain.h"
#include "query/vm/machine.h"
#include "store/model/store.h"
#include "store/support/text.h"

namespace orlax {
namespace {

using Kind = SUpdate_t::Kind;

// Templates without variables and without WHERE are plain data; an empty INSERT or DELETE is not.
bool isCompiled(const SUpdate_t& operation) {
  Kind kind = operation.kind;
  // The DATA kinds are not compiled even when they hold a variable, so that writeData() gets to
  // refuse it.
  if (kind != Kind::kInsert && kind != Kind::kDelete && kind != Kind::kModify) return false;
  const tBlock_t &inserted = operation.insertTemplate, &deleted = operation.deleteTemplate;
  if (kind != Kind::kModify && inserted.children.empty() && deleted.children.empty()) return true;
  return !operation.where.children.empty() || hasVariableTriple(inserted) ||
         hasVariableTriple(deleted);
}

}  // namespace

bool CSPARQLupdate::execute(std::string_view text) {
  return attempt([this, &text] {
    // Explaining carries out no CREATE, so a request that creates a graph and then inserts into it
    // would be refused if graphs had to exist.
    UpdateParser parser(text, messages_, query_, /*graphsMustExist=*/!explain_);
    try {
      while (std::unique_ptr<SUpdate_t> operation = parser.parseOperation()) {
        if (explain_) {
          if (isCompiled(*operation)) listing_.add(*operation, query_);
        } else {
          perform(*operation);
          // Not done when explaining, because dumpCode() needs one table with the variables of the
          // whole listing.
          startAfresh();
        }
      }
    } catch (const OperationRefused& refusal) {
      parser.semanticError(refusal.what());
    }
    if (explain_) dumpCode(messages_, listing_.emitMain(), query_.variables);
  });
}

void CSPARQLupdate::perform(const SUpdate_t& operation) {
  switch (operation.kind) {
    case Kind::kLoad:
      return load(operation);
    case Kind::kClear:
      return clear(operation.graphs.front());
    case Kind::kDrop:
      return drop(operation.graphs.front(), operation.silent);
    case Kind::kCreate:
      return create(operation.graphs.front(), operation.silent);
    default:
      return isCompiled(operation) ? writeSolutions(operation) : writeData(operation);
  }
}

// A dataset remembers the graphs that it has met, which the next operation may drop or create.
void CSPARQLupdate::startAfresh() {
  query_.dataset = {};
  // Numbering starts again at 0, so the limit of VariableTable holds for one operation, not for
  // the request.
  query_.variables = {};
}

void CSPARQLupdate::writeData(const SUpdate_t& operation) {
  if (hasVariableTriple(operation.insertTemplate)) {
    throw OperationRefused("variables not allowed in 'INSERT DATA'");
  }
  if (hasVariableTriple(operation.deleteTemplate)) {
    throw OperationRefused("variables not allowed in 'DELETE DATA'");
  }
  for (const mystring& iri : operation.graphs) {
    TemplateWriter writer(target(iri));
    writer.writeData(operation.deleteTemplate, /*add=*/false);
    writer.writeData(operation.insertTemplate, /*add=*/true);
    writer.finish();
  }
}

void CSPARQLupdate::writeSolutions(const SUpdate_t& operation) {
  query_.dataset.applyDefaultGraph();
  Program program;
  const std::vector<TemplateChange> changes = compileModify(program, operation, query_);
  ResultRows noRows;
  VirtualMachine machine(program, query_, nullptr, noRows);
  machine.runProgram(0);

  std::map<GraphRef, TemplateWriter> writers;  // one for a graph that is named twice
  // The outer loop puts the deletions in all graphs before any insertion. A triple that is both
  // deleted and inserted is therefore there at the end, whatever the order of the lists.
  for (bool add : {false, true}) {
    for (uint32_t list = 0; list < changes.size(); ++list) {
      const TemplateChange& change = changes[list];
      if (change.add != add) continue;
      TouchedGraph& graph = target(operation.graphs[change.graph]);
      // The writer keeps a reference to the graph, which stays valid while target() loads others,
      // as a std::map does not move its entries.
      TemplateWriter& writer = writers.try_emplace(graph.record.id, graph).first->second;
      for (const DBtripleKey& terms : machine.changeList(list)) {
        writer.write(*change.triple, terms, add);
      }
    }
  }
  for (auto& [id, writer] : writers) writer.finish();
}

void CSPARQLupdate::clear(std::string_view iri) {
  if (TouchedGraph* graph = graphs_.find(iri)) {
    clearGraph(graph->record);
    graph->modified = true;
  }
}

void CSPARQLupdate::drop(std::string_view iri, bool silent) {
  TouchedGraph* graph = graphs_.find(iri);
  // The default graph cannot be dropped: SILENT leaves it as it is, and without SILENT the
  // operation is refused.
  if (graph && graph->record.id != theStore().root.defaultGraph) return graphs_.drop(*graph);
  if (silent) return;
  throw OperationRefused(graph ? "default graph could be deleted"
                               : concat("graph '", iri, "' dont exists"));
}

void CSPARQLupdate::create(std::string_view iri, bool silent) {
  if (findGraph(iri)) {
    if (silent) return;
    throw OperationRefused(concat("graph '", iri, "' already exists"));
  }
  // The new graph is not entered in graphs_; find() loads its record when an operation first needs
  // it. load() later recognises the source set here.
  DBgraph graph;
  graph.uri = iri;
  graph.source = kCreatedSource;
  createGraphRecord(graph);
}

TouchedGraph& CSPARQLupdate::target(std::string_view iri) {
  TouchedGraph* graph = graphs_.find(iri);
  // The parser has found the graphs that are named; this is the default one, lost from the index.
  if (!graph) theStore().damaged();
  return *graph;
}

}  // namespace orlax
