// How the built-in functions are written.
#pragma once

#include "query/syntax/expression.h"
#include "query/syntax/token.h"

namespace orlax {

struct BuiltinSyntax {
  Builtin builtin;
  int keyword;
  int argumentCount;  // regex may have one more
};

// The rows must keep the order of Builtin, for syntaxOf() goes by position: kRegex is 2 and so has
// index 1.
inline constexpr BuiltinSyntax kBuiltins[] = {
    {Builtin::kStr, token::kStr, 1},
    {Builtin::kRegex, token::kRegex, 2},
    {Builtin::kLang, token::kLang, 1},
    {Builtin::kLangMatches, token::kLangMatches, 2},
    {Builtin::kDatatype, token::kDatatype, 1},
    {Builtin::kBound, token::kBound, 1},
    {Builtin::kSameTerm, token::kSameTerm, 2},
    {Builtin::kIsIri, token::kIsIri, 1},
    {Builtin::kIsUri, token::kIsUri, 1},
    {Builtin::kIsBlank, token::kIsBlank, 1},
    {Builtin::kIsLiteral, token::kIsLiteral, 1},
};

// Not for a call to a library function: its builtin is 0, and the index would wrap round.
constexpr const BuiltinSyntax& syntaxOf(Builtin builtin) { return kBuiltins[size_t(builtin) - 1]; }

}  // namespace orlax
