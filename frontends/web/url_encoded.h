// Query strings and application/x-www-form-urlencoded bodies.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orlax {

// Names and values point into the text that they were decoded from.
using ParameterMap = std::map<std::string_view, std::string_view>;

// Decodes in place, so that an upload is held in memory once. A name without "=" has the empty
// value, the first of a repeated name stays, and a "%" without two hexadecimal digits is itself.
ParameterMap decodeUrlEncoded(std::span<char> text);

std::optional<std::string_view> findParameter(const ParameterMap& parameters,
                                              std::string_view name);

// `value` with only those characters encoded that would end a parameter or be decoded.
std::string encodeParameterValue(std::string_view value);

}  // namespace orlax
