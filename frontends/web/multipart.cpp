#include "frontends/web/multipart.h"

#include <algorithm>
#include <stdexcept>

#include "store/support/text.h"

namespace orlax {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kBlanks = " \t";

[[noreturn]] void throwMalformed() { throw std::runtime_error("malformed multipart/form-data"); }

bool skipPrefix(std::string_view& text, std::string_view prefix) {
  if (!equalsIgnoringCase(text.substr(0, prefix.size()), prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

void skipAny(std::string_view& text, std::string_view characters) {
  text.remove_prefix(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view takeUpToAny(std::string_view& text, std::string_view characters) {
  const std::string_view taken = text.substr(0, text.find_first_of(characters));
  text.remove_prefix(taken.size());
  return taken;
}

// The value of a header's parameter; nothing when its quote is not closed.
std::optional<std::string_view> takeValue(std::string_view& text) {
  if (!skipPrefix(text, "\"")) return takeUpToAny(text, " \t;");
  const std::string_view value = takeUpToAny(text, "\"");
  if (!skipPrefix(text, "\"")) return std::nullopt;
  return value;
}

std::optional<std::string_view> fieldNameOf(std::string_view disposition) {
  skipAny(disposition, kBlanks);
  if (!skipPrefix(disposition, "form-data;")) return std::nullopt;
  for (;;) {
    skipAny(disposition, " \t;");
    const std::string_view key = takeUpToAny(disposition, "=");
    if (!skipPrefix(disposition, "=")) return std::nullopt;
    const std::optional<std::string_view> value = takeValue(disposition);
    if (equalsIgnoringCase(key, "name")) return value;
  }
}

// `text` is the headers, an empty line and the content.
MultipartPart splitPart(std::string_view text) {
  std::optional<std::string_view> name;
  while (!skipPrefix(text, kLineBreak)) {
    std::string_view header = takeUpToAny(text, kLineBreak);
    if (!skipPrefix(text, kLineBreak)) throwMalformed();
    if (skipPrefix(header, "Content-Disposition:")) name = fieldNameOf(header);
  }
  if (!name) throwMalformed();
  return {*name, text};
}

}  // namespace

std::string_view getBoundary(std::string_view contentType) {
  constexpr std::string_view kKey = "boundary=";
  const size_t key = contentType.find(kKey);
  if (key == std::string_view::npos) return {};
  contentType.remove_prefix(key + kKey.size());
  return takeValue(contentType).value_or("");
}

MultipartReader::MultipartReader(std::string_view body, std::string_view boundary)
    : delimiter_(concat(kLineBreak, "--", boundary)), rest_(body) {
  // A delimiter that opens the body has no line break before it.
  const std::string_view opening = std::string_view(delimiter_).substr(kLineBreak.size());
  if (!body.starts_with(opening) || !passDelimiterEnd(body.substr(opening.size()))) {
    takeUpToDelimiter();
  }
}

std::optional<MultipartPart> MultipartReader::nextMultipartPart() {
  if (!hasPart_) return std::nullopt;
  const std::optional<std::string_view> part = takeUpToDelimiter();
  if (!part) throwMalformed();
  return splitPart(*part);
}

std::optional<std::string_view> MultipartReader::takeUpToDelimiter() {
  const std::string_view text = rest_;
  for (size_t at = text.find(delimiter_); at != text.npos; at = text.find(delimiter_, at + 1)) {
    if (passDelimiterEnd(text.substr(at + delimiter_.size()))) return text.substr(0, at);
  }
  return std::nullopt;
}

bool MultipartReader::passDelimiterEnd(std::string_view text) {
  const bool isLast = skipPrefix(text, "--");
  skipAny(text, kBlanks);
  if (!skipPrefix(text, kLineBreak) && !(isLast && text.empty())) return false;
  rest_ = text;
  hasPart_ = !isLast;
  return true;
}

}  // namespace orlax
