/*
 * Hands the arguments of an extension function over as plain cells and turns its answer into a
 * truth value. The strings behind the cells are kept in a parallel list of spellings until the
 * call is over. The result is read first and then given back through the function's own freeValue.
 */
#include "query/vm/function_call.h"

#include <vector>

namespace orlax {
namespace {

// The cell points into `texts`.
sparqlFunctionCell_t cellOf(const vmValue_t& value, Spelling& texts) {
  const DBobject& term = value.term;
  sparqlFunctionCell_t cell{};
  if (term.datatype == wellKnown.xsdInteger) {
    cell.datatype = ORLAX_XSD_INTEGER;
    cell.value.integer = term.integer();
  } else if (term.datatype == wellKnown.xsdDouble) {
    cell.datatype = ORLAX_XSD_DOUBLE;
    cell.value.real = term.real();
  } else if (term.datatype == wellKnown.xsdBoolean) {
    cell.datatype = ORLAX_XSD_BOOLEAN;
    cell.value.boolean = term.boolean();
  } else if (term.datatype == wellKnown.xsdString) {
    cell.datatype = ORLAX_XSD_STRING;
  } else if (term.isLiteral()) {
    texts.datatype = datatypeIri(value);
    cell.datatype = texts.datatype.c_str();
  }
  // An empty term keeps its zeroed cell. A resource gets a text but no datatype, which tells it
  // from a literal.
  if (!term.empty() && !term.isNative()) {
    ValueText text(value);
    texts.text = text.text();
    texts.language = text.language();
    cell.value.string.text = texts.text.c_str();
    if (!texts.language.empty()) cell.value.string.language = texts.language.c_str();
  }
  return cell;
}

}  // namespace

Truth callSparqlFunction(const sparqlFunctionDescr_t& function,
                         std::span<const vmValue_t> arguments) {
  // Both lists have their full length from the start, because growing could move the strings that
  // the cells point to.
  std::vector<Spelling> texts(arguments.size());
  std::vector<sparqlFunctionCell_t> cells(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) cells[i] = cellOf(arguments[i], texts[i]);

  sparqlFunctionCell_t* result = function.entry(cells.data());
  if (!result) return Truth::kCallFailed;
  // The null test comes first, as a string_view can't be made from a null pointer.
  bool isBoolean = result->datatype && std::string_view(result->datatype) == ORLAX_XSD_BOOLEAN;
  Truth truth = isBoolean ? truthOf(result->value.boolean) : Truth::kCallFailed;
  function.freeValue(result);
  return truth;
}

}  // namespace orlax
