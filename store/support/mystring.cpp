/*
 * Holds the throw behind mystring's inline length check, out of line.
 */
#include "store/support/mystring.h"

#include <stdexcept>

namespace orlax {

void mystring::throwTooLong() { throw std::length_error("string too long"); }

}  // namespace orlax
