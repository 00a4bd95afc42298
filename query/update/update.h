// One SPARQL/Update request. The caller holds the exclusive store lock, with the store open; it
// calls commitGraphs() and commits when execute() gave true, and rolls back otherwise.
#pragma once

#include <string_view>

#include "query/interpreter.h"

namespace orlax {

class CSPARQLupdate : private CSPARQLinterpret {
 public:
  explicit CSPARQLupdate(COutStream* messages);
  ~CSPARQLupdate();

  using CSPARQLinterpret::setExplain;

  // False when the request is at fault; the messages then say why.
  bool execute(std::string_view text);

  // Brings the records of the changed graphs up to date.
  void commitGraphs();
};

}  // namespace orlax
