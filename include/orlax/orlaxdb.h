/* The C interface of OrlaxStore.so.
 *
 * - A process has one store. Any number of threads may call these functions: queries run side by
 *   side, and an update or a close waits for them and runs alone.
 * - The functions that can fail return NULL on success, or else a message. The message belongs to
 *   the library and is valid until the same thread next calls one of the OrlaxDB_ functions.
 * - Texts are UTF-8 and NUL-terminated. Those passed in are not used after the call.
 * - No C++ exception leaves these functions. Only luaopen_OrlaxStore, when Lua runs out of
 *   memory, and tstore_lua_open raise Lua errors.
 */
#ifndef ORLAX_ORLAXDB_H
#define ORLAX_ORLAXDB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct lua_State;

/* One value of a result row. `type` tells which member of `value` holds it:
 *
 * NULL            string.text is an IRI, or "_:" and a blank node's label; it is NULL, and the
 *                 whole cell zero, when the variable has no value in this row
 * "xsd:string"    string.text, and string.language unless that is NULL
 * "xsd:integer"   integer
 * "xsd:double"    real
 * "xsd:boolean"   boolean, 0 or 1
 * "xsd:dateTime"  dateTime, in seconds since 1970-01-01T00:00:00Z
 * "xsd:decimal"   string.text
 * any other       is the datatype's full IRI; string.text
 */
typedef struct OrlaxDBcell {
  const char* type;
  int32_t reserved; /* 0 */
  union {
    struct {
      const char* text;
      const char* language;
    } string;
    int32_t integer;
    double real;
    unsigned char boolean;
    int64_t dateTime;
  } value;
} OrlaxDBcell;

/* Opens the store by running "rdf.open{" args "}" in the thread's Lua state, for example with
 * "file = 'people.db', uri = 'http://example.org/'". `args` is Lua code: never build it from
 * untrusted text. Succeeds, and changes nothing, when a store is open already. */
const char* OrlaxDB_open(const char* args);

/* Closes the store; "database closed" when there is none. A store that is still open when the
 * process exits or the library is unloaded is closed then. */
const char* OrlaxDB_close(void);

/* Runs a query and gives its rows: the value of column c in row r is (*cells)[r * *cols + c].
 * *cells is NULL when there is no row, as for ASK and CONSTRUCT, and after a failure.
 *
 * The cells and their texts belong to the library. They are valid until the same thread calls
 * OrlaxDB_sparql again or OrlaxDB_freeMem, or ends; no update or close changes them. */
const char* OrlaxDB_sparql(const char* query, OrlaxDBcell** cells, int* rows, int* cols);

/* Gives back the memory of the thread's last result. */
void OrlaxDB_freeMem(void);

/* Applies a SPARQL/Update request and commits it. A request that fails changes nothing. */
const char* OrlaxDB_update(const char* update);

/* Runs Lua code in the thread's Lua state. Unless `out` is NULL, *out is what the code printed,
 * also when it failed. That text belongs to the library and is valid until the thread runs Lua code
 * again. */
const char* OrlaxDB_exec(const char* lua, const char** out);

/* The thread's Lua state; NULL when there is no memory for one. It is made on first use, with the
 * standard libraries and the table `rdf`, and belongs to the library: do not close it, use it on
 * another thread, or keep it beyond the thread's end.
 *
 * A thread that has called a function of `rdf` from a Lua state of its own gets that state instead,
 * until it is closed; OrlaxDB_open and OrlaxDB_exec then run there, with its own `print`. */
struct lua_State* OrlaxDB_lua_State(void);

/* Adds the table `rdf` to a Lua state of the caller's; this is what `require "OrlaxStore"` calls.
 * The state has to be closed before the library is unloaded. */
int luaopen_OrlaxStore(struct lua_State* state);

/* Opens the store from the option table at the top of the stack, after closing one that is open.
 * Returns 0, or 1 when the open failed, and leaves the stack as it was. Bad options and a failing
 * init file raise Lua errors, so call it inside a protected call. */
int tstore_lua_open(struct lua_State* state);

/* Closes the store if it is open. Always 0. */
int tstore_close(void);

/* "0.93.2"; valid while the library is loaded. */
const char* tstore_version(void);

#ifdef __cplusplus
}
#endif

#endif
