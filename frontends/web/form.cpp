#include "frontends/web/form.h"

#include <algorithm>
#include <stdexcept>

#include "frontends/web/multipart.h"
#include "store/support/text.h"

namespace orlax {
namespace {

ParameterMap decodeMultipart(std::string_view body, std::string_view boundary,
                             std::span<const std::string_view> partNames) {
  if (boundary.empty()) throw std::runtime_error("no multipart/form-data boundary");
  ParameterMap fields;
  MultipartReader reader(body, boundary);
  while (const auto part = reader.nextMultipartPart()) {
    if (!partNames.empty() && std::ranges::find(partNames, part->name) == partNames.end()) {
      throw std::runtime_error(concat("multipart/form-data part='", part->name, "' unknown"));
    }
    fields[part->name] = part->content;
  }
  return fields;
}

}  // namespace

std::optional<Form> decodeForm(std::string_view contentType, std::span<char> body,
                               std::span<const std::string_view> partNames) {
  if (contains(contentType, "multipart/form-data")) {
    return Form{decodeMultipart({body.data(), body.size()}, getBoundary(contentType), partNames)};
  }
  if (contains(contentType, "application/x-www-form-urlencoded")) {
    return Form{decodeUrlEncoded(body)};
  }
  return std::nullopt;
}

}  // namespace orlax
