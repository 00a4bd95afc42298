/*
 * Counts the open elements, so that leaving one drops the base and language set at its depth.
 */
#include "formats/rdfxml/parser_scope.h"

namespace orlax {

void CParserScope::enterElement() {
  prefixes_.enterElement();
  ++depth_;
}

bool CParserScope::leaveElement() {
  prefixes_.leaveElement();
  // The initial entries have depth 0 and an open element at least 1, so matched calls never empty
  // these lists.
  if (languages_.back().depth == depth_) languages_.pop_back();
  const bool hadOwnBase = bases_.back().depth == depth_;
  if (hadOwnBase) bases_.pop_back();
  --depth_;
  return hadOwnBase;
}

}  // namespace orlax
