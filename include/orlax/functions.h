/* What a library of SPARQL extension functions exports.
 *
 * The open option `sparqlFunctions` names such libraries. A FILTER calls a function by its IRI and
 * lets a solution pass when the result is the xsd:boolean true. Functions run on the querying
 * threads, several at a time, and must not call back into the store.
 */
#ifndef ORLAX_FUNCTIONS_H
#define ORLAX_FUNCTIONS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ORLAX_XSD_STRING "http://www.w3.org/2001/XMLSchema#string"
#define ORLAX_XSD_INTEGER "http://www.w3.org/2001/XMLSchema#integer"
#define ORLAX_XSD_DOUBLE "http://www.w3.org/2001/XMLSchema#double"
#define ORLAX_XSD_BOOLEAN "http://www.w3.org/2001/XMLSchema#boolean"

/* An argument or a result. Texts are NUL-terminated UTF-8.
 *
 *   datatype            value
 *   NULL                string.text: an IRI, or the byte 0x01 and a blank node's label;
 *                       NULL for an unbound variable
 *   ORLAX_XSD_STRING    string.text, and string.language or NULL
 *   ORLAX_XSD_INTEGER   integer
 *   ORLAX_XSD_DOUBLE    real
 *   ORLAX_XSD_BOOLEAN   boolean, 0 or 1
 *   any other IRI       string.text: the lexical form; NULL for an xsd:dateTime
 */
typedef struct sparqlFunctionCell_t {
  const char* datatype;
  uint32_t reserved; /* 0 */
  union {
    struct {
      const char* text;
      const char* language;
    } string;
    int32_t integer;
    double real;
    unsigned char boolean;
  } value;
} sparqlFunctionCell_t;

/* A function. The arguments and their texts are the store's, and valid during the call only. The
 * result is the library's, and is handed to FreeValue once it has been read; NULL is a failure. */
typedef sparqlFunctionCell_t* (*sparqlFunction_t)(sparqlFunctionCell_t* args);

/* Describes function number `index` (0, 1, 2, ...): gives its entry, and sets its number of
 * arguments and its IRI, which the store copies. NULL, or no name, ends the list. */
sparqlFunction_t FuncDescr(int index, int* nargs, const char** name);

/* Releases a result that a function of this library returned; never called with NULL. */
void FreeValue(sparqlFunctionCell_t* result);

#ifdef __cplusplus
}
#endif

#endif
