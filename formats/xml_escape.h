// Escaping for every XML and HTML document that the system writes. Needs no store.
//
// An XML parser gives back exactly the text that went in. A text that XML cannot hold (a control
// character, bytes that are not UTF-8) throws std::runtime_error.
#pragma once

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/support/utf8.h"

namespace orlax {

inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Moves the first character of `text` to `xml`.
inline void moveXmlCharacter(std::string& xml, std::string_view& text) {
  const std::string_view before = text;
  const std::optional<char32_t> c = takeUtf8(text);
  if (!c) throw std::runtime_error("XML cannot hold a text that is not UTF-8");
  if ((*c < ' ' && *c != '\t' && *c != '\n') || *c == 0xFFFE || *c == 0xFFFF) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(*c));
    throw std::runtime_error(std::string("XML cannot hold the character ") + code);
  }
  xml += before.substr(0, before.size() - text.size());
}

enum class XmlPlace { kContent, kAttribute };

// The reference that must stand for `c` after `xml`; empty when `c` can stand for itself.
inline std::string_view xmlReference(std::string_view xml, char c, XmlPlace place) {
  const bool inAttribute = place == XmlPlace::kAttribute;
  if (c == '&') return "&amp;";
  if (c == '<') return "&lt;";
  if (c == '\r') return "&#13;";
  if (c == '>' && xml.ends_with("]]")) return "&gt;";
  if (c == '"' && inAttribute) return "&quot;";
  if (c == '\t' && inAttribute) return "&#9;";
  if (c == '\n' && inAttribute) return "&#10;";
  return {};
}

inline void appendXmlEscaped(std::string& xml, std::string_view text, XmlPlace place) {
  while (!text.empty()) {
    const char c = text.front();
    if (const std::string_view reference = xmlReference(xml, c, place); !reference.empty()) {
      xml += reference;
      text.remove_prefix(1);
    } else if (c >= ' ' && c <= '~') {
      xml += c;
      text.remove_prefix(1);
    } else {
      moveXmlCharacter(xml, text);
    }
  }
}

// `text` as the content of an element.
inline std::string xmlText(std::string_view text) {
  std::string xml;
  appendXmlEscaped(xml, text, XmlPlace::kContent);
  return xml;
}

// `text` as it stands between the double quotes of an attribute.
inline std::string xmlAttribute(std::string_view text) {
  std::string xml;
  appendXmlEscaped(xml, text, XmlPlace::kAttribute);
  return xml;
}

}  // namespace orlax
