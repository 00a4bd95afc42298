// How the engine reports errors: a class and a message go to the store's handler, which rolls the
// open transaction back; fatal errors are then thrown.
#pragma once

#include <exception>
#include <string>

namespace orlax {

enum dbErrorClass : int {
  kNotOpenedError = 1,    // reported; the operation does nothing
  kOpenError = 2,         // reported; the open returns false
  kFileError = 3,         // fatal: input, output or a damaged file
  kIndexMisuseError = 4,  // reported; the operation returns false
  kOutOfSpaceError = 5,   // fatal
};

struct dbException : std::exception {
  dbException(const char* text, int errorClass) : message(text), errClass(errorClass) {}
  const char* what() const noexcept override { return message; }

  const char* message;  // a string literal
  int errClass;
};

// Ends an open, which reports it as class 2. It never leaves the engine.
struct dbOpenFailure {
  const char* message;
  std::string detail = {};
};

class dbErrorHandler {
 public:
  // Must roll the open transaction back, and must not throw. `detail` may be null.
  virtual void handleError(int errClass, const char* message, const char* detail) = 0;

  // Calls handleError, then throws dbException. `message` is a string literal.
  [[noreturn]] void fatalError(int errClass, const char* message);

  // The fatal error for stored data that cannot be what the store wrote.
  [[noreturn]] void damaged();

  // The fatal error for a store, or a page pool, that is full.
  [[noreturn]] void outOfSpace();

 protected:
  ~dbErrorHandler() = default;
};

}  // namespace orlax
