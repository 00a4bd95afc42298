#include "platform/console_encoder.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>

namespace orlax {

std::unique_ptr<ConsoleEncoder> ConsoleEncoder::forConsole() {
  // The user's locale, whether or not the host program has adopted it.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr);
  if (!locale) return nullptr;
  std::string encoding = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return encoding == "UTF-8" || encoding == "ANSI_X3.4-1968" ? nullptr : forEncoding(encoding);
}

std::unique_ptr<ConsoleEncoder> ConsoleEncoder::forEncoding(const std::string& name) {
  iconv_t converter = iconv_open(name.c_str(), "UTF-8");
  if (converter == iconv_t(-1)) return nullptr;
  return std::unique_ptr<ConsoleEncoder>(new ConsoleEncoder(converter));
}

ConsoleEncoder::~ConsoleEncoder() { iconv_close(converter_); }

std::string ConsoleEncoder::convert(std::string_view text) {
  std::string converted;
  while (!text.empty()) {
    char buffer[256];
    char* out = buffer;
    size_t room = sizeof buffer;
    char* in = const_cast<char*>(text.data());
    size_t left = text.size();
    bool stuck = iconv(converter_, &in, &left, &out, &room) == size_t(-1) && errno != E2BIG;
    converted.append(buffer, out);
    text = {in, left};
    if (stuck) {
      converted += '?';
      do {
        text.remove_prefix(1);
      } while (!text.empty() && (text[0] & 0xC0) == 0x80);
    }
  }
  return converted;
}

}  // namespace orlax
