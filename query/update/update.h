// One SPARQL/Update request. The caller holds the exclusive store lock, with the store open; it
// calls commitGraphs() and commits when execute() gave true, and rolls back otherwise.
//
// - Each operation is carried out as soon as it has been read, so a request does what its
//   operations would do one after the other.
// - An operation finds all its solutions, then deletes, then inserts: no index changes under a
//   search.
#pragma once

#include <optional>
#include <string_view>

#include "query/compile/update_compiler.h"
#include "query/interpreter.h"
#include "query/update/http_fetcher.h"
#include "query/update/touched_graphs.h"

namespace orlax {

class CSPARQLupdate : private CSPARQLinterpret {
 public:
  explicit CSPARQLupdate(COutStream* messages) : CSPARQLinterpret(messages) {}

  // The program is that of the operations with a search; nothing is changed or fetched.
  using CSPARQLinterpret::setExplain;

  // False when the request is at fault; the messages then say why.
  bool execute(std::string_view text);

  // Brings the records of the changed graphs up to date.
  void commitGraphs() { graphs_.writeRecords(); }

 private:
  // The source of a graph that CREATE has made.
  static constexpr std::string_view kCreatedSource = "SPARQL/Update";

  void perform(const SUpdate_t& operation);
  void startAfresh();
  void writeData(const SUpdate_t& operation);
  void writeSolutions(const SUpdate_t& operation);
  void clear(std::string_view iri);
  void drop(std::string_view iri, bool silent);
  void create(std::string_view iri, bool silent);

  // The graph must exist.
  TouchedGraph& target(std::string_view iri);

  // load.cpp
  void load(const SUpdate_t& operation);
  bool loadDocument(const std::string& source, DBgraph& graph);

  TouchedGraphs graphs_;
  UpdateListing listing_;
  std::optional<HttpFetcher> fetcher_;  // from the first LOAD on
};

}  // namespace orlax
