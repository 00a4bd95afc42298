// The functions of the tables rdf, rdf.graph, rdf.rules and rdf.nspace, as docs/lua.md describes
// them. Each reads its arguments, works inside a transaction, and pushes its results after that has
// ended.
#pragma once

#include "luaglue/lua_call.h"

namespace orlax {

// open_functions.cpp
int rdfIsOpen(LuaCall& call);
int rdfOpen(LuaCall& call);
int rdfClose(LuaCall& call);
int openFromTopTable(LuaCall& call);  // returns no number of results, but 0 for success or 1

// help.cpp
int rdfHelp(LuaCall& call);

// setting_functions.cpp
int rdfPath(LuaCall& call);
int rdfPragma(LuaCall& call);
int rdfStats(LuaCall& call);

// query_functions.cpp
int rdfSparql2table(LuaCall& call);
int rdfSparql2tableTyped(LuaCall& call);
int rdfSparql(LuaCall& call);
int rdfSparqlTyped(LuaCall& call);
int rdfUpdate(LuaCall& call);

// import_functions.cpp
int graphImport(LuaCall& call);
int rulesImport(LuaCall& call);

// export_functions.cpp
int graphExport(LuaCall& call);
int rulesExport(LuaCall& call);

// graph_write_functions.cpp
int graphCreate(LuaCall& call);
int graphDelete(LuaCall& call);
int graphRename(LuaCall& call);
int graphCopy(LuaCall& call);
int graphClear(LuaCall& call);
int graphAdd(LuaCall& call);
int graphRetract(LuaCall& call);
int graphUpdate(LuaCall& call);
int graphRelocate(LuaCall& call);

// graph_read_functions.cpp
int graphList(LuaCall& call);
int graphPrint(LuaCall& call);
int graphTriples(LuaCall& call);
int graphTriplesTyped(LuaCall& call);
int graphExists(LuaCall& call);
int graphInfos(LuaCall& call);
int graphEqual(LuaCall& call);

// rule_functions.cpp
int rulesCreate(LuaCall& call);
int rulesList(LuaCall& call);
int rulesPrint(LuaCall& call);

// namespace_functions.cpp
int nspacePrefix(LuaCall& call);
int nspaceSet(LuaCall& call);
int nspaceList(LuaCall& call);

}  // namespace orlax
