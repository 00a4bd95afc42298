/*
 * Turns copied rows into Lua values, either plain or as tables of value and type, with a language
 * tag added for strings. The three row functions do their pushing inside a protected call whose
 * stack starts empty, so the fixed indexes 1 and 2 name the first tables made there. pushRows
 * builds an array of row tables, pushRowValues spreads one row over the stack, and
 * pushRowValueArray lays several rows out in one flat array.
 */
#include "frontends/lua/lua_values.h"

#include "store/support/date_time.h"
#include "store/support/thread_context.h"

namespace orlax {
namespace {

// The functions that take a lua_State run inside a protected call.

using Kind = CopiedTerm::Kind;

void pushPlain(lua_State* state, const CopiedTerm& term) {
  switch (term.kind) {
    case Kind::kUnbound:
      return lua_pushnil(state);
    case Kind::kInteger:
      return lua_pushnumber(state, term.object.integer());
    case Kind::kDouble:
      return lua_pushnumber(state, term.object.real());
    case Kind::kBoolean:
      return lua_pushboolean(state, term.object.boolean());
    default:
      return pushText(state, term.text);
  }
}

// Replaces the plain value at the top.
void makeTyped(lua_State* state, const CopiedTerm& term) {
  lua_createtable(state, term.kind == Kind::kString ? 3 : 2, 0);
  // The new table goes below the value, so that lua_rawseti can take the value off the top and
  // store it as element 1.
  lua_insert(state, -2);
  // An unbound term ends as an empty table, since only the nil above it is popped.
  if (term.kind == Kind::kUnbound) return lua_pop(state, 1);
  lua_rawseti(state, -2, 1);
  if (term.kind == Kind::kResource) {
    lua_pushliteral(state, "rdfs:Resource");
  } else {
    // A decimal shows its full datatype IRI here, where typeName would give xsd:decimal.
    lua_pushstring(state, term.kind == Kind::kDecimal ? term.qualifier.data() : typeName(term));
  }
  lua_rawseti(state, -2, 2);
  if (term.kind != Kind::kString) return;
  pushText(state, term.qualifier);
  lua_rawseti(state, -2, 3);
}

void pushValue(lua_State* state, const CopiedTerm& term, ValueForm form) {
  pushPlain(state, term);
  if (form == ValueForm::kTyped) makeTyped(state, term);
}

// Replaces the plain value at the top.
void appendType(lua_State* state, const CopiedTerm& term) {
  // These kinds were pushed as bare text, so the type is joined to it: the decimal 1.5 becomes
  // 1.5^^xsd:decimal. Other kinds stay as they are.
  if (term.kind == Kind::kDateTime || term.kind == Kind::kDecimal ||
      term.kind == Kind::kOtherLiteral) {
    lua_pushfstring(state, "^^%s", typeName(term));
    lua_concat(state, 2);
  }
}

// Lua hashes and compares a string whenever it is pushed, so each term is pushed only once.
void pushPlainValues(lua_State* state, std::span<const CopiedTerm> terms) {
  lua_createtable(state, int(terms.size()), 0);
  int position = 0;
  for (const CopiedTerm& term : terms) {
    pushPlain(state, term);
    lua_rawseti(state, -2, ++position);
  }
}

void pushRowTable(lua_State* state, int plainValues, const CopiedRows& rows, size_t row,
                  ValueForm form) {
  lua_createtable(state, int(rows.row(row).size()), 0);
  int column = 0;
  for (CopiedRows::Cell cell : rows.row(row)) {
    // Term indexes count from 0 and Lua arrays from 1. The fetched value is shared by the cells
    // that hold the term, while makeTyped wraps it in a table made for this cell alone.
    lua_rawgeti(state, plainValues, int(cell.term) + 1);
    // Tested before the form, so such a cell gets no table even in a typed result.
    if (cell.staysPlain) {
      appendType(state, rows.term(cell));
    } else if (form == ValueForm::kTyped) {
      makeTyped(state, rows.term(cell));
    }
    lua_rawseti(state, -2, ++column);
  }
}

}  // namespace

void pushRows(LuaStack& lua, const CopiedRows& rows, ValueForm form) {
  lua.protect(0, [&](lua_State* state) {
    // This table lands at index 1 and the result at 2; returning 1 hands over only the result.
    pushPlainValues(state, rows.terms());
    lua_createtable(state, int(rows.rowCount()), 0);
    for (size_t row = 0; row < rows.rowCount(); ++row) {
      pushRowTable(state, 1, rows, row, form);
      lua_rawseti(state, 2, int(row) + 1);
    }
    return 1;
  });
}

int pushRowValues(LuaStack& lua, const CopiedRows& rows, size_t row, ValueForm form) {
  return lua.protect(0, [&](lua_State* state) {
    // A row may need more slots than Lua grants a C function; the added LUA_MINSTACK leaves room
    // for the work on each value.
    luaL_checkstack(state, int(rows.row(row).size()) + LUA_MINSTACK, "too many variables");
    for (CopiedRows::Cell cell : rows.row(row)) {
      pushValue(state, rows.term(cell), form);
    }
    // The frame began empty, so its height is the number of values, with the nils of unbound terms
    // included.
    return lua_gettop(state);
  });
}

void pushRowValueArray(LuaStack& lua, const CopiedRows& rows, size_t first, size_t count,
                       ValueForm form) {
  lua.protect(0, [&](lua_State* state) {
    lua_createtable(state, int(count * rows.row(first).size()), 0);
    const int columns = int(rows.row(first).size());
    int position = 0;
    for (size_t row = first; row < first + count; ++row) {
      for (int column = 0; column < columns; ++column) {
        const CopiedRows::Cell cell = rows.row(row)[column];
        // Rows in the order of an index often repeat a term in a column, and a plain value may
        // be shared.
        if (form == ValueForm::kPlain && row > first &&
            rows.row(row - 1)[column].term == cell.term) {
          // Element position + 1 is about to be written, and the same column one row earlier lies
          // `columns` before it: with 3 columns, element 5 is taken from element 2. The first row
          // is left out because the row before it is not in this table.
          lua_rawgeti(state, 1, position + 1 - columns);
        } else {
          pushValue(state, rows.term(cell), form);
        }
        lua_rawseti(state, 1, ++position);
      }
    }
    return 1;
  });
}

void setTimeStamp(LuaStack& lua, int64_t seconds) {
  if (dbThreadContext::current().pragmas.stampAsDate) {
    lua.setField("timeStamp", formatDateTime(seconds));
  } else {
    lua.setField("timeStamp", seconds);
  }
}

}  // namespace orlax
