/*
 * Runs SQL on a SQLite database for the benchmark. The constructor opens the database, applies the
 * settings and registers the function behind REGEXP; after that a Statement is prepared once and
 * can be bound and run many times. Unexpected result codes become exceptions in `check`, which
 * takes the message from the connection. A Statement refers to its Yardstick and must not outlive
 * it.
 */
#include "bench/yardstick.h"

// pcre2.h needs this before it is included, to map its generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

namespace orlax {
namespace {

// A negative cache size counts KiB, so -524288 is 512 MiB. With a write-ahead log, FULL syncs the
// log at each commit.
constexpr char kSettings[] = R"(
  PRAGMA journal_mode = WAL;
  PRAGMA synchronous = FULL;
  PRAGMA cache_size = -524288;
  PRAGMA temp_store = MEMORY;
)";

class Pattern {
 public:
  explicit Pattern(PCRE2_SPTR text) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_.reset(pcre2_compile(text, PCRE2_ZERO_TERMINATED, PCRE2_UTF, &error, &offset, nullptr));
    pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE);
  }

  bool matches(sqlite3_value* value) {
    // The text is fetched before its length, because the fetch may convert the value and the byte
    // count must be that of the converted text.
    PCRE2_SPTR text = sqlite3_value_text(value);
    return pcre2_match(code_.get(), text, sqlite3_value_bytes(value), 0, PCRE2_NO_UTF_CHECK,
                       match_.get(), nullptr) >= 0;
  }

 private:
  std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code_{nullptr, pcre2_code_free};
  // One pair of offsets is enough, as only the fact of a match matters. A pattern with groups then
  // yields 0 instead of a count, which is why `matches` accepts 0.
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match_{
      pcre2_match_data_create(1, nullptr), pcre2_match_data_free};
};

// SQLite keeps the compiled pattern for as long as the statement runs.
void regexp(sqlite3_context* context, int /*count*/, sqlite3_value** arguments) {
  // SQLite turns `x REGEXP y` into regexp(y, x), so the pattern is argument 0 and its compiled
  // form is kept under that index.
  auto* known = static_cast<Pattern*>(sqlite3_get_auxdata(context, 0));
  Pattern* pattern = known ? known : new Pattern(sqlite3_value_text(arguments[0]));
  sqlite3_result_int(context, pattern->matches(arguments[1]));
  if (known) return;
  // Handed over only after its use above, because SQLite may call the deleter at once.
  sqlite3_set_auxdata(context, 0, pattern, [](void* kept) { delete static_cast<Pattern*>(kept); });
}

}  // namespace

Yardstick::Yardstick(const std::string& path) {
  sqlite3* database = nullptr;
  constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int result = sqlite3_open_v2(path.c_str(), &database, kFlags, nullptr);
  // Owned before the check: a failed open usually still gives a handle, which supplies the error
  // message and has to be closed.
  database_.reset(database);
  check(result);
  execute(kSettings);
  check(sqlite3_create_function(database, "regexp", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                regexp, nullptr, nullptr));
}

void Yardstick::execute(const char* statements) {
  check(sqlite3_exec(database_.get(), statements, nullptr, nullptr, nullptr));
}

void Yardstick::check(int result, int expected) const {
  if (result != expected) throw std::runtime_error(sqlite3_errmsg(database_.get()));
}

Yardstick::Statement::Statement(Yardstick& yardstick, std::string_view sql)
    : yardstick_(yardstick) {
  sqlite3_stmt* statement = nullptr;
  yardstick.check(
      sqlite3_prepare_v2(yardstick.database_.get(), sql.data(), sql.size(), &statement, nullptr));
  statement_.reset(statement);
}

void Yardstick::Statement::bind(int position, std::string_view text) {
  if (position > sqlite3_bind_parameter_count(statement_.get())) return;
  yardstick_.check(
      sqlite3_bind_text(statement_.get(), position, text.data(), text.size(), SQLITE_STATIC));
}

void Yardstick::Statement::bind(int position, int64_t number) {
  yardstick_.check(sqlite3_bind_int64(statement_.get(), position, number));
}

int64_t Yardstick::Statement::run() {
  sqlite3_stmt* statement = statement_.get();
  const int columns = sqlite3_column_count(statement);
  int64_t rows = 0;
  int result = SQLITE_OK;
  for (; (result = sqlite3_step(statement)) == SQLITE_ROW; ++rows) {
    for (int column = 0; column < columns; ++column) sqlite3_column_text(statement, column);
  }
  // Reset before the check, so that the statement can be bound and run again even after a failure.
  // Its bindings survive the reset.
  sqlite3_reset(statement);
  yardstick_.check(result, SQLITE_DONE);
  return rows;
}

}  // namespace orlax
