/*
 * Hands each error to handleError before throwing, so any rollback there is done when the caller
 * sees the exception.
 */
#include "store/engine/error.h"

namespace orlax {

void dbErrorHandler::fatalError(int errClass, const char* message) {
  handleError(errClass, message, nullptr);
  throw dbException(message, errClass);
}

void dbErrorHandler::damaged() { fatalError(kFileError, "Database file is corrupted"); }

void dbErrorHandler::outOfSpace() { fatalError(kOutOfSpaceError, "Out of memory"); }

}  // namespace orlax
