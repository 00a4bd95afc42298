// What the benchmark measures against: a triple store made of SQLite tables, as fast as an
// experienced user of SQLite would make it, and as durable as ours.
//
//   term(id, value)   an IRI or a string as its text, an integer as a number; value is unique
//   triple(s, p, o)   ids of terms; covered by indexes in the orders s-p-o, p-o-s and o-s-p
//
// Its SQL has the operator REGEXP, by PCRE2 with its JIT. Errors are thrown as std::runtime_error.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orlax {

class Yardstick {
 public:
  class Statement {
   public:
    Statement(Yardstick& yardstick, std::string_view sql);

    // A text is not copied, and is ignored by a statement that has no such parameter.
    void bind(int position, std::string_view text);
    void bind(int position, int64_t number);

    // Fetches the text of every column of every row, and returns the number of rows.
    int64_t run();

   private:
    Yardstick& yardstick_;
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement_{nullptr,
                                                                          sqlite3_finalize};
  };

  explicit Yardstick(const std::string& path);

  // Fills an empty database in one durable transaction, and returns the number of triples. It
  // reads just the N-Triples that the benchmark writes: no escapes, and no type but xsd:integer.
  int64_t load(const std::string& path);

  void execute(const char* statements);

 private:
  void check(int result, int expected = SQLITE_OK) const;

  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database_{nullptr, sqlite3_close};
};

}  // namespace orlax
