// Which texts can stand as names in a document. A Turtle name must suit both the W3C grammar and
// this system's reader; an XML name, which never has a colon, both the W3C's and the parser's.
#pragma once

#include <string>
#include <string_view>

namespace orlax {

// An IRI up to and including its last '#' or '/'; empty when it has neither, and for a blank node.
std::string_view namespaceOf(std::string_view text);

bool isTurtlePrefix(std::string_view text);
bool isTurtleLocalName(std::string_view text);
bool isTurtleBlankLabel(std::string_view text);

// Throws std::runtime_error for a tag that Turtle and N-Triples cannot hold. No tag is fine.
void requireTurtleLanguage(std::string_view tag);

bool isXmlName(std::string_view text);
bool isXmlPrefix(std::string_view text);  // which also names an entity

// The longest end of `text` that is an XML name; empty when there is none.
std::string_view xmlNameAtEnd(std::string_view text);

// `label` itself, or a stand-in when it is not legal. Labels that differ stay different.
std::string legalBlankLabel(std::string_view label, bool (*isLegal)(std::string_view));

}  // namespace orlax
