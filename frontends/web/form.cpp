#include "frontends/web/form.h"

#include <stdexcept>

#include "frontends/web/multipart.h"
#include "store/support/text.h"

namespace orlax {
namespace {

ParameterMap decodeMultipart(std::string_view body, std::string_view boundary) {
  if (boundary.empty()) throw std::runtime_error("no multipart/form-data boundary");
  ParameterMap fields;
  MultipartReader reader(body, boundary);
  while (const auto part = reader.nextMultipartPart()) fields[part->name] = part->content;
  return fields;
}

}  // namespace

std::optional<Form> decodeForm(std::string_view contentType, std::span<char> body) {
  if (contains(contentType, "multipart/form-data")) {
    return Form{true, decodeMultipart({body.data(), body.size()}, getBoundary(contentType))};
  }
  if (contains(contentType, "application/x-www-form-urlencoded")) {
    return Form{false, decodeUrlEncoded(body)};
  }
  return std::nullopt;
}

}  // namespace orlax
