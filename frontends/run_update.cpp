#include "frontends/run_update.h"

#include "frontends/transaction.h"
#include "query/update/update.h"

namespace orlax {

bool runUpdate(std::string_view request, COutStream& messages, bool explain) {
  WriteTransaction transaction;
  CSPARQLupdate update(&messages);
  update.setExplain(explain);
  if (!update.execute(request)) return false;
  update.commitGraphs();
  transaction.commit();
  return true;
}

}  // namespace orlax
