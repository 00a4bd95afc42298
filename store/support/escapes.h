// Backslash escapes, as Turtle, rule texts and SPARQL share them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace orlax {

// "unicode character expected" or "unicode coding error".
struct EscapeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Appends the characters that the text between a string's quotes means. Decodes \t \n \r \b \f \"
// \' \\, \u with four digits (a surrogate only in a pair), \U with eight, and the internal escape
// \c, which before a digit starts four hexadecimal digits and before anything else is a double
// quote. Any other escape stays as two bytes.
void decodeStringEscapes(std::string& result, std::string_view text);

// The same for the text between an IRI's angle brackets, where only \u and \U may stand.
void decodeIriEscapes(std::string& result, std::string_view text);

}  // namespace orlax
