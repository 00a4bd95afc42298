/* Orlax from C: creates a store, updates it, and prints the rows of a query.
 *
 * usage: c_host    (writes rivers.db in the current directory)
 */
#include <inttypes.h>
#include <orlax/orlaxdb.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define PREFIX "PREFIX : <http://example.org/rivers#> "

static void check(const char* failure) {
  if (!failure) return;
  fprintf(stderr, "%s\n", failure);
  exit(EXIT_FAILURE);
}

static void printCell(const OrlaxDBcell* cell) {
  if (!cell->type) {
    if (cell->value.string.text) printf("<%s>", cell->value.string.text);
  } else if (strcmp(cell->type, "xsd:integer") == 0) {
    printf("%" PRId32, cell->value.integer);
  } else if (strcmp(cell->type, "xsd:double") == 0) {
    printf("%g", cell->value.real);
  } else if (strcmp(cell->type, "xsd:boolean") == 0) {
    printf("%s", cell->value.boolean ? "true" : "false");
  } else if (strcmp(cell->type, "xsd:dateTime") == 0) {
    printf("%" PRId64 " s", cell->value.dateTime);
  } else {
    printf("\"%s\"", cell->value.string.text);
  }
}

int main(void) {
  OrlaxDBcell* cells;
  int rows, cols;
  const char* printed;

  check(
      OrlaxDB_open("file = 'rivers.db', uri = 'http://example.org/', truncate = true,"
                   "poolSize = 4096, quantum = 2^20, initIndex = 8192"));
  check(OrlaxDB_update(PREFIX "INSERT DATA { :Main :name \"Main\" ; :length 525 ."
                              "              :Saar :name \"Saar\" ; :length 246 }"));

  check(OrlaxDB_sparql(PREFIX "SELECT * { ?river :name ?name ; :length ?km } ORDER BY ?km", &cells,
                       &rows, &cols));
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      printCell(&cells[row * cols + col]);
      putchar(col + 1 < cols ? ' ' : '\n');
    }
  }
  OrlaxDB_freeMem();

  /* All the rest of the store is reached through Lua. */
  check(OrlaxDB_exec("print(rdf.graph.infos('http://example.org/').tripleCount .. ' triples')",
                     &printed));
  fputs(printed, stdout);

  check(OrlaxDB_close());
  return EXIT_SUCCESS;
}
