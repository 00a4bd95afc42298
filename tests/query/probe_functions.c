/* Extension functions that let a test see what a library is given. */

#include <orlax/functions.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The cell is zeroed, so fields that are not set read as null or 0. It keeps the datatype pointer
   itself, which must outlive it; the callers pass constants. */
static sparqlFunctionCell_t* newCell(const char* datatype, int value) {
  sparqlFunctionCell_t* cell = calloc(1, sizeof *cell);
  cell->datatype = datatype;
  cell->value.integer = value;
  return cell;
}

static const char* orNull(const char* text) { return text ? text : "null"; }

/* arrivesAs(value, text): whether the value's cell reads as that text. */
static sparqlFunctionCell_t* arrivesAs(sparqlFunctionCell_t* args) {
  /* A cell without a datatype gets the type "null" and so takes the last branch below, as a
     string. */
  const char* type = orNull(args->datatype);
  char text[200];
  if (strcmp(type, ORLAX_XSD_INTEGER) == 0) {
    snprintf(text, sizeof text, "integer %d", args->value.integer);
  } else if (strcmp(type, ORLAX_XSD_DOUBLE) == 0) {
    snprintf(text, sizeof text, "double %g", args->value.real);
  } else if (strcmp(type, ORLAX_XSD_BOOLEAN) == 0) {
    snprintf(text, sizeof text, "boolean %d", args->value.boolean);
  } else {
    /* Without a datatype, the text x with language en reads as "null x en". */
    snprintf(text, sizeof text, "%s %s %s", type, orNull(args->value.string.text),
             orNull(args->value.string.language));
  }
  /* The second argument must be a string cell, since its text is compared without a check for
     null. */
  return newCell(ORLAX_XSD_BOOLEAN, strcmp(text, args[1].value.string.text) == 0);
}

static sparqlFunctionCell_t* one(sparqlFunctionCell_t* args) {
  (void)args;
  return newCell(ORLAX_XSD_INTEGER, 1);
}

static sparqlFunctionCell_t* yes(sparqlFunctionCell_t* args) {
  (void)args;
  return newCell(ORLAX_XSD_BOOLEAN, 1);
}

/* Valid indexes are 0 to 4. Only index 0 takes arguments, two of them; indexes 2 to 4 share the
   function yes and differ in name alone. */
sparqlFunction_t FuncDescr(int index, int* nargs, const char** name) {
  static const char* const names[] = {"http://test/arrivesAs", "http://test/one",
                                      "http://example.org/fn#between", "", "http://test/unlisted"};
  *name = names[index];
  *nargs = index == 0 ? 2 : 0;
  return index == 0 ? arrivesAs : index == 1 ? one : yes;
}

#ifndef WITHOUT_FREE_VALUE
/* Matches the calloc in newCell, which makes every result of this library. */
void FreeValue(sparqlFunctionCell_t* result) { free(result); }
#endif
