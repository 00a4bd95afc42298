// The yardstick's bulk load. Terms get their ids from a table in memory, and every index but the
// first is built afterwards, by sorting: both are much faster than doing it row by row.
#include <fstream>
#include <stdexcept>
#include <unordered_map>

#include "bench/yardstick.h"

namespace orlax {
namespace {

constexpr char kBeforeLoad[] = R"(
  BEGIN;
  CREATE TABLE term (id INTEGER PRIMARY KEY, value NOT NULL);
  CREATE TABLE triple (s INTEGER, p INTEGER, o INTEGER, PRIMARY KEY (s, p, o)) WITHOUT ROWID;
)";

constexpr char kAfterLoad[] = R"(
  CREATE UNIQUE INDEX term_value ON term (value);
  CREATE INDEX pos ON triple (p, o, s);
  CREATE INDEX osp ON triple (o, s, p);
  COMMIT;
)";

class TermTable {
 public:
  explicit TermTable(Yardstick& yardstick) : insert_(yardstick, "INSERT INTO term VALUES (?, ?)") {}

  // `spelling` is <iri>, "string" or "digits"^^<type>.
  int64_t idOf(std::string_view spelling) {
    auto [entry, isNew] = ids_.try_emplace(key_.assign(spelling), ids_.size() + 1);
    if (isNew) insert(entry->second, spelling);
    return entry->second;
  }

 private:
  void insert(int64_t id, std::string_view spelling) {
    const std::string_view text = spelling.substr(1, spelling.size() - 2);
    insert_.bind(1, id);
    if (spelling.front() == '"' && spelling.back() == '>') {
      insert_.bind(2, std::stoll(std::string(text)));
    } else {
      insert_.bind(2, text);
    }
    insert_.run();
  }

  Yardstick::Statement insert_;
  std::unordered_map<std::string, int64_t> ids_;
  std::string key_;
};

}  // namespace

int64_t Yardstick::load(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  execute(kBeforeLoad);
  TermTable terms(*this);
  Statement insert(*this, "INSERT OR IGNORE INTO triple VALUES (?, ?, ?)");
  int64_t triples = 0;
  for (std::string line; std::getline(file, line); triples += sqlite3_changes(database_.get())) {
    std::string_view rest = std::string_view(line).substr(0, line.rfind(" ."));
    for (int position = 1; position <= 3; ++position) {
      const std::string_view spelling = position < 3 ? rest.substr(0, rest.find(' ')) : rest;
      insert.bind(position, terms.idOf(spelling));
      if (position < 3) rest.remove_prefix(spelling.size() + 1);
    }
    insert.run();
  }
  execute(kAfterLoad);
  return triples;
}

}  // namespace orlax
