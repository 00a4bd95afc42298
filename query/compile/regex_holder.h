// A compiled pattern of regex(). One that is only a word or a piece of a path is searched for
// directly, with ASCII case folding; all others go to PCRE2, in UTF-8 mode.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orlax {

class regexHolder_t {
 public:
  // Of the flags, "i" and "m" count. A bad pattern throws its message as a mystring.
  regexHolder_t(std::string_view pattern, std::string_view flags);
  regexHolder_t(regexHolder_t&&) noexcept;
  ~regexHolder_t();

  // Whether the pattern occurs anywhere; it does not in a text that is no UTF-8. Throws a mystring
  // when the search is too costly to finish.
  bool matches(std::string_view text) const;

  std::string_view pattern() const { return pattern_; }
  std::string_view flags() const { return flags_; }

 private:
  class Compiled;

  std::string pattern_;
  std::string flags_;
  bool caseless_;
  std::unique_ptr<Compiled> compiled_;  // none for a plain pattern
};

}  // namespace orlax
