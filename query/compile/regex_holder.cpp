/*
 * Answers whether a pattern occurs in a text, by a substring search when each character of the
 * pattern stands for itself, and else through PCRE2. The constructor chooses once, and a null
 * compiled_ tells matches() which way to go. The compiled form counts its searches and asks for
 * machine code when it is used often. That count and the match data change even in a const
 * matches(), so one holder serves one search at a time.
 */
#include "query/compile/regex_holder.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <new>

#include "store/support/error_text.h"
#include "store/support/text.h"

namespace orlax {
namespace {

// None of these has a special meaning in a PCRE2 pattern as long as the extended option is not
// set.
bool isPlain(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '/' || c == ' ' || c == ':';
}

bool isAscii(std::string_view text) {
  char bits = 0;
  for (char c : text) bits |= c;
  return !(bits & 0x80);
}

PCRE2_SPTR bytesOf(std::string_view text) {
  return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

std::string pcreErrorText(int code) {
  PCRE2_UCHAR text[256] = {};
  pcre2_get_error_message(code, text, sizeof text);
  return reinterpret_cast<const char*>(text);
}

}  // namespace

class regexHolder_t::Compiled {
 public:
  Compiled(std::string_view pattern, uint32_t options) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_.reset(pcre2_compile(bytesOf(pattern), pattern.size(), options, &error, &offset, nullptr));
    if (!code_) {
      throwText(concat("regex compile of '", pattern, "' failed\n", pcreErrorText(error),
                       "\n at position: ", std::to_string(offset)));
    }
    // One pair is enough, as only the fact of a match counts. A pattern with groups then gives 0
    // in place of a count, which matches() takes as found.
    match_.reset(pcre2_match_data_create(1, nullptr));
    if (!match_) throw std::bad_alloc();
  }

  // The result of pcre2_match.
  int search(std::string_view text) {
    // Where there is no JIT, this fails and the pattern is interpreted.
    if (++searches_ == kSearchesBeforeJit) pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE);
    // ASCII is valid UTF-8, so the check can be skipped; for other texts it has to stay, as PCRE2
    // leaves the result undefined for bad UTF-8 that is not checked.
    int result = search(text, isAscii(text) ? PCRE2_NO_UTF_CHECK : 0);
    // The JIT has a small stack; the interpreter backtracks on the heap.
    return result == PCRE2_ERROR_JIT_STACKLIMIT ? search(text, PCRE2_NO_JIT) : result;
  }

 private:
  // Making machine code costs as much as interpreting about so many texts.
  static constexpr size_t kSearchesBeforeJit = 32;

  int search(std::string_view text, uint32_t options) {
    return pcre2_match(code_.get(), bytesOf(text), text.size(), 0, options, match_.get(), nullptr);
  }

  std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code_{nullptr, pcre2_code_free};
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match_{nullptr,
                                                                             pcre2_match_data_free};
  size_t searches_ = 0;
};

regexHolder_t::regexHolder_t(std::string_view pattern, std::string_view flags)
    : pattern_(pattern), flags_(flags), caseless_(contains(flags, "i")) {
  if (std::all_of(pattern.begin(), pattern.end(), isPlain)) return;
  // "\C" can stop inside a character, after which PCRE2 may read outside the text.
  uint32_t options = PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C;
  if (caseless_) options |= PCRE2_CASELESS;
  if (contains(flags, "m")) options |= PCRE2_MULTILINE;
  compiled_ = std::make_unique<Compiled>(pattern, options);
}

regexHolder_t::regexHolder_t(regexHolder_t&&) noexcept = default;
regexHolder_t::~regexHolder_t() = default;

bool regexHolder_t::matches(std::string_view text) const {
  if (compiled_) {
    int result = compiled_->search(text);
    // Error codes are negative and go down from ERR1 to ERR21, so ERR1 is the upper bound.
    bool isBadText = result <= PCRE2_ERROR_UTF8_ERR1 && result >= PCRE2_ERROR_UTF8_ERR21;
    if (result >= PCRE2_ERROR_NOMATCH || isBadText) return result >= 0;
    throwText(concat("regex match of '", pattern_, "' failed\n", pcreErrorText(result)));
  }
  // For an empty pattern std::search gives text.begin(), which in an empty text equals end() and
  // would read as not found.
  if (!caseless_ || pattern_.empty()) return contains(text, pattern_);
  return std::search(text.begin(), text.end(), pattern_.begin(), pattern_.end(),
                     [](char a, char b) { return asciiLower(a) == asciiLower(b); }) != text.end();
}

}  // namespace orlax
