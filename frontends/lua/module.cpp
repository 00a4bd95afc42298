/*
 * Builds the Lua table `rdf` with its nested tables of functions, and the metatable by which query
 * iterators are finalized. The static arrays pair Lua names with C++ functions, and openModule
 * registers them. An entry wrapped in storeFunction runs setLuaState before its function, so the
 * thread remembers the state that called; one wrapped in luaFunction does not.
 */
#include "frontends/lua/module.h"

#include "frontends/lua/functions.h"
#include "frontends/lua/query_iterator.h"
#include "frontends/lua/thread_state.h"
#include "frontends/open_close.h"

namespace orlax {
namespace {

// luaL_register takes no count and stops at the entry with a null name, so the pair of nulls has
// to stay last in this array and in the ones below.
constexpr luaL_Reg kRdfFunctions[] = {
    {"isOpen", luaFunction<rdfIsOpen>},
    {"open", storeFunction<rdfOpen>},
    {"close", storeFunction<rdfClose>},
    {"help", luaFunction<rdfHelp>},
    {"path", luaFunction<rdfPath>},
    {"pragma", luaFunction<rdfPragma>},
    {"stats", storeFunction<rdfStats>},
    {"sparql2tableTyped", storeFunction<rdfSparql2tableTyped>},
    {"sparql2table", storeFunction<rdfSparql2table>},
    {"sparql", storeFunction<rdfSparql>},
    {"sparqlTyped", storeFunction<rdfSparqlTyped>},
    {"update", storeFunction<rdfUpdate>},
    {nullptr, nullptr},
};

constexpr luaL_Reg kRulesFunctions[] = {
    {"import", storeFunction<rulesImport>}, {"create", storeFunction<rulesCreate>},
    {"export", storeFunction<rulesExport>}, {"list", storeFunction<rulesList>},
    {"print", storeFunction<rulesPrint>},   {nullptr, nullptr},
};

constexpr luaL_Reg kGraphFunctions[] = {
    {"import", storeFunction<graphImport>},
    {"create", storeFunction<graphCreate>},
    {"export", storeFunction<graphExport>},
    {"delete", storeFunction<graphDelete>},
    {"rename", storeFunction<graphRename>},
    {"copy", storeFunction<graphCopy>},
    {"clear", storeFunction<graphClear>},
    {"list", storeFunction<graphList>},
    {"print", storeFunction<graphPrint>},
    {"add", storeFunction<graphAdd>},
    {"retract", storeFunction<graphRetract>},
    {"update", storeFunction<graphUpdate>},
    {"triples", storeFunction<graphTriples>},
    {"triplesTyped", storeFunction<graphTriplesTyped>},
    {"exists", storeFunction<graphExists>},
    {"infos", storeFunction<graphInfos>},
    {"equal", storeFunction<graphEqual>},
    {"relocate", storeFunction<graphRelocate>},
    {nullptr, nullptr},
};

constexpr luaL_Reg kNspaceFunctions[] = {
    {"prefix", storeFunction<nspacePrefix>},
    {"set", storeFunction<nspaceSet>},
    {"list", storeFunction<nspaceList>},
    {nullptr, nullptr},
};

// A null library name makes luaL_register fill the table at the top instead of a global one. The
// new table then lies above its parent, which is why the parent is at -2.
void addSubTable(lua_State* state, const char* name, const luaL_Reg* functions) {
  lua_newtable(state);
  luaL_register(state, nullptr, functions);
  lua_setfield(state, -2, name);
}

void addText(lua_State* state, const char* name, const char* text) {
  lua_pushstring(state, text);
  lua_setfield(state, -2, name);
}

}  // namespace

// The lease has to exist before a store function runs, as setLuaState does nothing without one.
int openModule(lua_State* state) {
  makeStateBorrowable(state);

  luaL_newmetatable(state, "_ORLAX");
  lua_pushvalue(state, -1);
  lua_setfield(state, -2, "__index");

  // Pushes `rdf` above the metatable, and the calls up to the pop rely on it being at the top. The
  // pop then removes both, so the iterators' metatable is what gets returned.
  luaL_register(state, "rdf", kRdfFunctions);
  addSubTable(state, "rules", kRulesFunctions);
  addSubTable(state, "graph", kGraphFunctions);
  addSubTable(state, "nspace", kNspaceFunctions);
  addText(state, "_COPYRIGHT", "Copyright (C) the Orlax authors");
  addText(state, "_DESCRIPTION", "Orlax RDF storage");
  addText(state, "_VERSION", kVersion);
  lua_pop(state, 2);

  luaL_newmetatable(state, kIteratorMetatable);
  lua_pushcfunction(state, luaFunction<collectIterator>);
  lua_setfield(state, -2, "__gc");
  return 1;
}

}  // namespace orlax
