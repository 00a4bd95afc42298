/*
 * Turns failures into text: throwText raises one as a mystring, and currentErrorText rethrows the
 * exception in hand to sort it by type.
 */
#include "store/support/error_text.h"

#include <exception>
#include <new>

#include "store/support/mystring.h"

namespace orlax {

void throwText(std::string_view text) { throw mystring(text.substr(0, mystring::kMaxLength)); }

std::string currentErrorText() {
  try {
    throw;
  } catch (const mystring& text) {
    return std::string(text.view());
  } catch (const std::bad_alloc&) {
    // This handler must precede that of its base, std::exception.
    return "not enough memory";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace orlax
