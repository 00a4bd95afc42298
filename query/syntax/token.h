// The tokens of queries and updates. A byte that starts no longer token is its own code.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace orlax {

namespace token {

// clang-format off
enum : int {
  kEnd = 256, T_IRIREF, T_VAR, T_STRING, T_LANGTAG, T_BLANK, T_NAME, T_INTEGER, T_DOUBLE,

  kSelect = 269, kConstruct, kDescribe, kAsk, kBase, kPrefix, kDistinct, kReduced, kFrom, kNamed,
  kWhere, kA, kOrder, kBy, kAsc, kDesc, kLimit, kOffset, kOptional, kGraph, kUnion, kFilter,
  kStr, kLang, kLangMatches, kDatatype, kBound, kSameTerm, kIsIri, kIsUri, kIsBlank, kIsLiteral,
  kRegex, kTrue, kFalse,

  kOr = 304, kAnd, kNotEqual, kLessOrEqual, kGreaterOrEqual, kNot, kNil, kCarets,

  kRules = 312, kModify, kDelete, kInsert, kCreate, kData, kInto, kLoad, kClear, kDrop, kSilent,

  kCount
};
// clang-format on

// Whether the token is a word that the language reserves, "a" included.
constexpr bool isKeyword(int code) { return (code >= kSelect && code < kOr) || code >= kRules; }

}  // namespace token

// The keyword that is spelt exactly so; "a" is none.
std::optional<int> lookupSparqlKeyword(std::string_view word);

// As messages print it; empty for a code that is no token.
std::string sparqlTokenName(int code);

class TokenSet {
 public:
  constexpr TokenSet(std::initializer_list<int> codes) {
    for (int code : codes) words_[code / 64] |= uint64_t(1) << code % 64;
  }

  constexpr bool contains(int code) const { return words_[code / 64] >> code % 64 & 1; }

  friend constexpr TokenSet operator|(TokenSet a, const TokenSet& b) {
    for (size_t i = 0; i < a.words_.size(); ++i) a.words_[i] |= b.words_[i];
    return a;
  }

 private:
  std::array<uint64_t, token::kCount / 64 + 1> words_{};
};

}  // namespace orlax
