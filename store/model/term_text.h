// Reading the texts of stored terms. An id that names no such term is damage (class 3).
//
// The views copy nothing: each keeps a page pinned, so only a few may live at a time, and none
// beyond the caller's hold on the store lock or across a rollback.
#pragma once

#include <string_view>

#include "store/model/field_reader.h"
#include "store/model/object.h"
#include "store/support/mystring.h"

namespace orlax {

// The text of a blank node is this byte followed by its label.
constexpr char kBlankMarker = '\x01';

constexpr bool isBlankText(std::string_view text) { return text.starts_with(kBlankMarker); }

class ResourceView {
 public:
  explicit ResourceView(ResourceRef resource);

  // The URI, or the text of a blank node.
  std::string_view text() const { return text_; }
  bool isBlank() const { return isBlankText(text_); }
  std::string_view blankLabel() const { return text_.substr(1); }

 private:
  DBfieldReader record_;
  std::string_view text_;
};

class LiteralView {
 public:
  explicit LiteralView(LiteralRef literal);

  std::string_view text() const { return text_; }
  ResourceRef datatype() const { return datatype_; }
  std::string_view language() const { return language_; }

 private:
  DBfieldReader record_;
  std::string_view text_;  // in the order of the record's fields
  ResourceRef datatype_;
  std::string_view language_;
};

// A term as text that its holder owns.
struct TermText {
  ResourceRef datatype;  // none for a resource
  mystring text;         // URI, text of a blank node, or lexical form
  mystring language;
};

mystring loadResourceText(ResourceRef resource);
TermText loadLiteral(LiteralRef literal);

inline bool isBlankNode(ResourceRef resource) { return ResourceView(resource).isBlank(); }

}  // namespace orlax
