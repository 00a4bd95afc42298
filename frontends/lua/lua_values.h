// Terms and time stamps as Lua values.
#pragma once

#include <cstdint>

#include "frontends/copied_rows.h"
#include "luaglue/lua_stack.h"

namespace orlax {

// A plain value is a string, a number, a boolean or nil. A typed one is a table of the plain value,
// its type's name and, for a string, its language tag.
enum class ValueForm { kPlain, kTyped };

// Pushes an array with an array of values for each row. A cell that stays plain is one value in
// either form: if that is the text of a literal other than a string, "^^" and its type follow.
void pushRows(LuaStack& lua, const CopiedRows& rows, ValueForm form);

// Pushes the values of one row, and returns their number.
int pushRowValues(LuaStack& lua, const CopiedRows& rows, size_t row, ValueForm form);

// Pushes an array of the values of `count` rows from `first` on, row after row, each as
// pushRowValues() pushes it. There must be so many rows.
void pushRowValueArray(LuaStack& lua, const CopiedRows& rows, size_t first, size_t count,
                       ValueForm form);

// Sets "timeStamp" in the table at the top: a date or seconds, by the thread's pragma.
void setTimeStamp(LuaStack& lua, int64_t seconds);

}  // namespace orlax
