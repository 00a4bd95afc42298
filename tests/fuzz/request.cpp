// The decoding of a web request's parameters: the first line is a Content-Type value and also a
// query string, the rest is a posted body.
//
// Whatever the bytes, every decoded name and value lies inside the text it was decoded from, and
// an encoded value decodes to itself.

#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/web/form.h"
#include "frontends/web/url_encoded.h"
#include "tests/fuzz/fuzz_store.h"

using namespace orlax;

namespace {

void requireInside(const ParameterMap& parameters, std::span<const char> text) {
  auto inside = [&](std::string_view part) {
    return part.empty() ||
           (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
  };
  for (const auto& [name, value] : parameters) {
    fuzz::require(inside(name) && inside(value), "a parameter lies in its text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::textOf(data, size);
  const size_t lineEnd = std::min(input.find('\n'), input.size());
  const std::string_view contentType = input.substr(0, lineEnd);
  const std::string_view body = input.substr(std::min(lineEnd + 1, input.size()));

  // Copies of exactly the input's length, so that a read past either end is seen.
  std::vector<char> query(contentType.begin(), contentType.end());
  requireInside(decodeUrlEncoded(query), query);

  std::vector<char> posted(body.begin(), body.end());
  try {
    if (auto form = decodeForm(contentType, posted)) requireInside(form->fields, posted);
  } catch (const std::runtime_error&) {
    // a malformed multipart body
  }

  const std::string value(body);
  std::string encoded = "v=" + encodeParameterValue(value);
  std::vector<char> parameter(encoded.begin(), encoded.end());
  const ParameterMap decoded = decodeUrlEncoded(parameter);
  fuzz::require(decoded.size() == 1 && findParameter(decoded, "v") == value,
                "an encoded value decodes to itself", encoded);
  return 0;
}
