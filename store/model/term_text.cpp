/*
 * Reads a term's fields in the order in which terms.cpp wrote them: text, datatype, language. The
 * load functions copy out of a short-lived view, so its page is pinned only during the call.
 */
#include "store/model/term_text.h"

namespace orlax {

ResourceView::ResourceView(ResourceRef resource)
    : record_(resource.oid, theStore().tables.resource), text_(record_.readText()) {}

LiteralView::LiteralView(LiteralRef literal)
    : record_(literal.oid, theStore().tables.literal),
      text_(record_.readText()),
      datatype_(record_.readReference<DBresource>()),
      language_(record_.readText()) {}

mystring loadResourceText(ResourceRef resource) { return mystring(ResourceView(resource).text()); }

TermText loadLiteral(LiteralRef literal) {
  LiteralView view(literal);
  return {view.datatype(), mystring(view.text()), mystring(view.language())};
}

}  // namespace orlax
