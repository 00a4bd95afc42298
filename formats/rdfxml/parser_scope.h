// What an element inherits from those around it: namespace prefixes, the base and the language.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "formats/rdfxml/prefix_bindings.h"
#include "store/support/uri.h"

namespace orlax {

class CParserScope {
 public:
  void enterElement();
  // True when the base has changed.
  bool leaveElement();

  // These hold for the current element, or for the document when none is open.
  void bind(const CPrefixBinding& binding) { prefixes_.bind(binding); }
  void setBase(CParsedUri base) { bases_.push_back({std::move(base), depth_}); }
  void setLanguage(std::string_view tag) { languages_.push_back({std::string(tag), depth_}); }

  // Each relative base can be longer than the one around it, and all are kept: without a bound a
  // small document could fill the memory.
  bool hasRoomFor(const CParsedUri& base) const {
    return base.text.size() <= mystring::kMaxLength && bases_.size() < kMostOpenBases;
  }

  std::string_view lookupPrefix(std::string_view prefix) const {
    return prefixes_.lookupPrefix(prefix);
  }
  // Stays where it is until the element that set it ends.
  const CParsedUri& currentBase() const { return bases_.back().value; }
  // Empty when there is none.
  std::string_view currentLanguage() const { return languages_.back().value; }

 private:
  static constexpr size_t kMostOpenBases = 1000;

  template <class T>
  struct Setting {
    T value;
    size_t depth = 0;
  };

  PrefixBindings prefixes_;
  std::deque<Setting<CParsedUri>> bases_{1};
  std::deque<Setting<std::string>> languages_{1};
  size_t depth_ = 0;
};

}  // namespace orlax
