#include "store/support/mystring.h"

#include <algorithm>
#include <stdexcept>

namespace orlax {

void mystring::throwTooLong() { throw std::length_error("string too long"); }

void appendInt(mystring& text, int64_t value) { text += std::to_string(value); }

bool equalsCString(const char* cString, const mystring& text) { return text.view() == cString; }

void replaceChar(mystring& text, char from, char to) {
  if (to == '\0') return text.resize(std::min(text.size(), text.view().find(from)));
  std::replace(text.data(), text.data() + text.size(), from, to);
}

}  // namespace orlax
