/* A library of SPARQL extension functions.
 *
 *   cc -shared -fPIC -I include examples/functions.c -o functions.so
 *
 *   rdf.open {file = "my.db", uri = "http://example.org/", sparqlFunctions = {"./functions.so"}}
 *   rdf.sparql2table [[PREFIX fn: <http://example.org/fn#>
 *                      SELECT ?s { ?s ?p ?o FILTER fn:between(?o, 100, 500) }]]
 */

#include <orlax/functions.h>
#include <stdlib.h>
#include <string.h>

#define XSD_DECIMAL "http://www.w3.org/2001/XMLSchema#decimal"

/* A cell without a datatype, which startsWith accepts as an IRI, matches no type; the first test
   also keeps a null pointer from strcmp. */
static int hasType(const sparqlFunctionCell_t* cell, const char* datatype) {
  return cell->datatype && strcmp(cell->datatype, datatype) == 0;
}

/* Returns 1 with `number` set, or 0 with it untouched. A decimal arrives as text, so "2.5" has to
   be parsed. */
static int readNumber(const sparqlFunctionCell_t* cell, double* number) {
  if (hasType(cell, ORLAX_XSD_INTEGER)) {
    *number = cell->value.integer;
  } else if (hasType(cell, ORLAX_XSD_DOUBLE)) {
    *number = cell->value.real;
  } else if (hasType(cell, XSD_DECIMAL)) {
    *number = strtod(cell->value.string.text, NULL);
  } else {
    return 0;
  }
  return 1;
}

static sparqlFunctionCell_t* newBoolean(int truth) {
  /* Zeroed, so the fields not set below are 0 or null. When memory runs out, the null goes on to
     the caller. */
  sparqlFunctionCell_t* result = calloc(1, sizeof *result);
  if (result) {
    result->datatype = ORLAX_XSD_BOOLEAN;
    result->value.boolean = truth != 0;
  }
  return result;
}

/* between(number, low, high) */
static sparqlFunctionCell_t* between(sparqlFunctionCell_t* args) {
  double number, low, high;
  if (!readNumber(&args[0], &number) || !readNumber(&args[1], &low) ||
      !readNumber(&args[2], &high)) {
    return NULL;
  }
  /* Both bounds belong to the range: between(100, 100, 500) is true. */
  return newBoolean(low <= number && number <= high);
}

/* startsWith(string or IRI, string) */
static sparqlFunctionCell_t* startsWith(sparqlFunctionCell_t* args) {
  if (args[0].datatype && !hasType(&args[0], ORLAX_XSD_STRING)) return NULL;
  if (!args[0].value.string.text || !hasType(&args[1], ORLAX_XSD_STRING)) return NULL;
  const char* start = args[1].value.string.text;
  /* Compares only the length of `start`, so an empty `start` matches every text. */
  return newBoolean(strncmp(args[0].value.string.text, start, strlen(start)) == 0);
}

/* The functions read their arguments without counting them, so `nargs` must cover the highest
   index used: between reads args[2] and needs 3. */
static const struct {
  const char* name;
  int nargs;
  sparqlFunction_t entry;
} functions[] = {
    {"http://example.org/fn#between", 3, between},
    {"http://example.org/fn#startsWith", 2, startsWith},
};

sparqlFunction_t FuncDescr(int index, int* nargs, const char** name) {
  /* The cast turns a negative index into a huge one, so a single comparison rejects both -1 and 2,
     leaving the outputs untouched. */
  if ((size_t)index >= sizeof functions / sizeof *functions) return NULL;
  *nargs = functions[index].nargs;
  *name = functions[index].name;
  return functions[index].entry;
}

/* Matches the calloc in newBoolean; a null result is harmless to free. */
void FreeValue(sparqlFunctionCell_t* result) { free(result); }
